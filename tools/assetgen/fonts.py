"""Bitmap fonts: text `.fnt` descriptions with one page each, cut from free Debian fonts.

Game fonts are plain white glyphs with hard (unsmoothed) edges so the text colour tints them
and nearest filtering keeps them crisp. The 4-px article font is drawn by hand: no outline
font survives at that size. The built-in default font is a signed distance field.
"""
import os

from PIL import Image, ImageDraw, ImageFont

from .common import FONTS, BUILTIN, save_png, write_text

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
COMIC = "/usr/share/fonts/opentype/comic-neue/"

ASCII = [chr(c) for c in range(32, 127)]


class FontSpec:
    def __init__(self, name, face, size, source, px, line_height=None, chars=ASCII, page_w=256):
        self.name = name          # file stem and look-up name
        self.face = face          # no spaces: the parser splits lines at spaces first
        self.size = size          # the point size the game draws it at (ratio 1 keeps pixels crisp)
        self.source = source      # outline font file, or "hand3x5" for the drawn one
        self.px = px              # pixel size the outline is rendered at
        self.line_height = line_height
        self.chars = chars
        self.page_w = page_w


SPECS = [
    FontSpec("Qordo26week", "Qordo26week", 64, DEJAVU + "DejaVuSansCondensed-Bold.ttf", 60,
             chars=[chr(c) for c in range(32, 91)], page_w=512),
    FontSpec("qd08weeksleft", "qd08weeksleft", 16, DEJAVU + "DejaVuSansCondensed-Bold.ttf", 13),
    FontSpec("dunmarraheadline", "DunmarraHeadline", 16, DEJAVU + "DejaVuSerifCondensed-Bold.ttf", 14),
    FontSpec("dunmarra_2", "Dunmarra2", 16, DEJAVU + "DejaVuSerif.ttf", 12, line_height=15),
    FontSpec("pagenumber", "Pagenumber", 8, DEJAVU + "DejaVuSans.ttf", 9, line_height=10),
    FontSpec("handwritten_2", "Handwritten2", 16, COMIC + "ComicNeue-Bold.otf", 11, line_height=12),
    FontSpec("dunmarraarticle", "DunmarraArticle", 4, "hand3x5", 5, line_height=6),
]

# Our own 3x5 capitals, figures and signs for the 4-px print of page miniatures.
HAND3X5 = {
    "A": ".#." "#.#" "###" "#.#" "#.#", "B": "##.#.###.#.###.", "C": ".###..#..#...##", "D": "##.#.##.##.###.",
    "E": "####..##.#..###", "F": "####..##.#..#..", "G": ".###..#.##.#.##", "H": "#.#" "#.#" "###" "#.#" "#.#",
    "I": "###.#..#..#.###", "J": "..#..#..##.#.#.", "K": "#.##.###.#.##.#", "L": "#..#..#..#..###",
    "M": "#.#" "###" "###" "#.#" "#.#", "N": "##.#.##.##.##.#", "O": ".#.#.##.##.#.#.", "P": "##.#.###.#..#..",
    "Q": ".#.#.##.###..##", "R": "##.#.###.#.##.#", "S": ".###...#...###.", "T": "###.#..#..#..#.",
    "U": "#.##.##.##.####", "V": "#.##.##.##.#.#.", "W": "#.#" "#.#" "###" "###" "#.#", "X": "#.##.#.#.#.##.#",
    "Y": "#.##.#.#..#..#.", "Z": "###..#.#.#..###",
    "0": "####.##.##.####", "1": ".#.##..#..#.###", "2": "##...#.#.#..###", "3": "##...#.#...###.",
    "4": "#.##.####..#..#", "5": "####..##...###.", "6": ".###..####.####", "7": "###..#.#..#..#.",
    "8": "####.#####.####", "9": "####.####..###.",
    ".": "............#..", ",": ".........#.#...", "!": ".#..#..#.....#.", "?": "##...#.#.....#.",
    ":": "....#.....#....", ";": "....#.....#.#..", "-": "......###......", "+": "....#.###.#....",
    "'": ".#..#..........", '"': "#.##.#.........", "(": ".#.#..#..#...#.", ")": ".#...#..#..#.#.",
    "/": "..#..#.#.#..#..", "%": "#.#..#.#.#..#.#", "&": ".#.#.#.#.#.#.##", "=": "...###...###...",
    ">": "#...#...#.#.#..", "<": "..#.#.#...#...#", "*": "...#.#.#.#.#...", "#": "#.#####.#####.#",
    "$": ".####..#..####.", "@": ".#." "#.#" "###" "#.." ".##", "[": "##.#..#..#..##.", "]": ".##..#..#..#.##",
    "_": "............###", "^": ".#.#.#.........", "`": "#...#..........", "{": ".##.#.##..#..##",
    "}": "##..#..##.#.##.", "|": ".#..#..#..#..#.", "~": "...##..##......", "\\": "#..#...#...#..#",
}


def _hand_bitmap(ch):
    pattern = HAND3X5.get(ch.upper())
    if pattern is None:
        return None
    if len(pattern) != 15:
        raise ValueError("hand-drawn glyph %r is not 3 x 5" % ch)
    im = Image.new("L", (3, 5), 0)
    for i, c in enumerate(pattern):
        if c == "#":
            im.putpixel((i % 3, i // 3), 255)
    return im


# Below this pixel size the one-bit hinter can narrow a wide glyph and push it left of the pen,
# leaving the blank of its advance on its right, where it reads as a space ("W EST").
SMALL_PX = 16


def _balanced_left_bearing(left, width, advance, px):
    """The glyph's left bearing, with a hinted glyph shoved off centre put back in its advance.

    Only ink pushed left of the pen with at least four pixels more blank on its right than on
    its left is moved: real overhangs (j, J) and the large fonts keep their outline's bearings.
    """
    right = advance - left - width
    if px <= SMALL_PX and left < 0 and right - left >= 4:
        return (advance - width) // 2
    return left


class Glyph:
    def __init__(self, ch, image, xoffset, yoffset, xadvance):
        self.ch = ch
        self.image = image        # "L" coverage, 0 or 255; None for blank glyphs
        self.xoffset = xoffset
        self.yoffset = yoffset
        self.xadvance = xadvance
        self.x = self.y = 0


class BitmapFont:
    """A rendered font: glyph bitmaps with metrics, usable by the pictures before it is saved."""

    def __init__(self, spec):
        self.spec = spec
        self.glyphs = {}
        if spec.source == "hand3x5":
            self._render_hand()
        else:
            self._render_outline()

    def _render_hand(self):
        self.base = 5
        self.line_height = self.spec.line_height
        for ch in self.spec.chars:
            bmp = _hand_bitmap(ch)
            if ch == " " or bmp is None:
                self.glyphs[ch] = Glyph(ch, None, 0, 0, 3)
                continue
            box = bmp.getbbox()
            crop = bmp.crop((box[0], 0, box[2], 5))
            self.glyphs[ch] = Glyph(ch, crop, 0, 0, crop.width + 1)

    def _render_outline(self):
        font = ImageFont.truetype(self.spec.source, self.spec.px)
        ascent, descent = font.getmetrics()
        self.base = ascent
        self.line_height = self.spec.line_height or (ascent + descent)
        pad = self.spec.px
        for ch in self.spec.chars:
            adv = int(round(font.getlength(ch)))
            canvas = Image.new("L", (self.spec.px * 4, self.spec.px * 3), 0)
            draw = ImageDraw.Draw(canvas)
            draw.fontmode = "1"
            draw.text((pad, pad + ascent), ch, font=font, fill=255, anchor="ls")
            box = canvas.getbbox() if ch != " " else None
            if box is None:
                self.glyphs[ch] = Glyph(ch, None, 0, 0, adv)
                continue
            crop = canvas.crop(box)
            xoffset = _balanced_left_bearing(box[0] - pad, crop.width, adv, self.spec.px)
            self.glyphs[ch] = Glyph(ch, crop, xoffset, box[1] - pad, adv)

    # -- measuring and drawing (used by the pictures and the contact sheet) --
    def measure(self, text):
        width = best = 0
        for ch in text:
            if ch == "\n":
                best = max(best, width)
                width = 0
                continue
            width += self.glyph(ch).xadvance
        return max(best, width)

    def glyph(self, ch):
        return self.glyphs.get(ch) or self.glyphs[" "]

    def draw(self, image, x, y, text, color, spacing=0):
        """Draws `text` with its line top at y, tinting the white glyphs with `color`."""
        x0 = x
        for ch in text:
            if ch == "\n":
                x = x0
                y += self.line_height + spacing
                continue
            g = self.glyph(ch)
            if g.image is not None:
                solid = Image.new("RGBA", g.image.size, tuple(color) + (255,) if len(color) == 3 else tuple(color))
                image.paste(solid, (x + g.xoffset, y + g.yoffset), g.image)
            x += g.xadvance

    def wrap(self, text, width):
        lines = []
        for para in text.split("\n"):
            line = ""
            for word in para.split(" "):
                trial = word if not line else line + " " + word
                if self.measure(trial) <= width or not line:
                    line = trial
                else:
                    lines.append(line)
                    line = word
            lines.append(line)
        return lines

    def draw_centered(self, image, cx, y, text, color, spacing=0):
        for i, line in enumerate(text.split("\n")):
            w = self.measure(line)
            self.draw(image, cx - w // 2, y + i * (self.line_height + spacing), line, color)

    # -- page and description --
    def pack(self):
        pad = 1
        width = self.spec.page_w
        x = y = pad
        row_h = 0
        placed = [g for g in self.glyphs.values() if g.image is not None]
        for g in placed:
            w, h = g.image.size
            if x + w + pad > width:
                x = pad
                y += row_h + pad
                row_h = 0
            g.x, g.y = x, y
            x += w + pad
            row_h = max(row_h, h)
        height = 1
        while height < y + row_h + pad:
            height *= 2
        page = Image.new("RGBA", (width, height), (255, 255, 255, 0))
        for g in placed:
            white = Image.new("RGBA", g.image.size, (255, 255, 255, 255))
            page.paste(white, (g.x, g.y), g.image)
        return page

    def description(self, page):
        s = self.spec
        lines = [
            'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=0 '
            "padding=0,0,0,0 spacing=1,1" % (s.face, s.size),
            "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
            % (self.line_height, self.base, page.width, page.height),
            'page id=0 file="%s.png"' % s.name,
            "chars count=%d" % len(self.glyphs),
        ]
        for ch in sorted(self.glyphs, key=ord):
            g = self.glyphs[ch]
            w, h = g.image.size if g.image is not None else (0, 0)
            lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                         "page=0 chnl=15" % (ord(ch), g.x, g.y, w, h, g.xoffset, g.yoffset, g.xadvance))
        lines.append("kernings count=0")
        return "\n".join(lines) + "\n"


_CACHE = {}


def get(name):
    if name not in _CACHE:
        spec = next(s for s in SPECS if s.name == name)
        _CACHE[name] = BitmapFont(spec)
    return _CACHE[name]


def build_all():
    for spec in SPECS:
        font = get(spec.name)
        page = font.pack()
        save_png(page, os.path.join(FONTS, spec.name + ".png"))
        write_text(os.path.join(FONTS, spec.name + ".fnt"), font.description(page))
