"""The renderer's built-in default font: a 275 x 512 signed-distance-field page and its CRLF
description. Glyph edges sit at alpha one half; the shader thickens, outlines and glows from it."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .common import BUILTIN, save_png, write_text

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"
PAGE = (275, 512)
SIZE = 32
LINE_HEIGHT = "38.88"
BASE = 31
PAD = 2          # empty border round each glyph cell, in page pixels
SPREAD = 2.5     # distance (page pixels) over which alpha ramps from 0 to 1
HI = 4           # supersampling of the outline the distances are measured on
MAX_KERNINGS = 1707
EXTRA = "\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d\u2018\u2019" \
        "\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e\u0178"
CHARS = [chr(c) for c in range(32, 127)] + [chr(c) for c in range(161, 256)] + list(EXTRA)


def distance_field(mask_hi):
    """Signed distance (page pixels, + inside) sampled at page-pixel centres of a hi-res mask."""
    inside = mask_hi > 0
    h, w = inside.shape
    pad = np.pad(inside, 1, mode="constant")
    edge_in = inside & ~(pad[:-2, 1:-1] & pad[2:, 1:-1] & pad[1:-1, :-2] & pad[1:-1, 2:])
    outside = ~inside
    padout = np.pad(outside, 1, mode="constant", constant_values=True)
    edge_out = outside & (padout[:-2, 1:-1] & padout[2:, 1:-1] & padout[1:-1, :-2] & padout[1:-1, 2:]) == False  # noqa: E712
    ey, ex = np.nonzero(edge_in | (outside & edge_out))
    lw, lh = w // HI, h // HI
    sy, sx = np.mgrid[0:lh, 0:lw]
    cy = (sy + 0.5) * HI
    cx = (sx + 0.5) * HI
    if len(ex) == 0:
        return np.full((lh, lw), -SPREAD * 2)
    d2 = (cx.reshape(-1, 1) - (ex + 0.5)) ** 2 + (cy.reshape(-1, 1) - (ey + 0.5)) ** 2
    d = np.sqrt(d2.min(axis=1)).reshape(lh, lw) / HI
    sign = np.where(inside[np.clip(cy.astype(int), 0, h - 1), np.clip(cx.astype(int), 0, w - 1)], 1.0, -1.0)
    return d * sign


def render(px):
    font = ImageFont.truetype(SOURCE, px * HI)
    ascent = font.getmetrics()[0] / HI
    glyphs = {}
    for ch in CHARS:
        adv = font.getlength(ch) / HI
        box = font.getbbox(ch, anchor="ls")
        if ch == " " or box[2] <= box[0]:
            glyphs[ch] = (None, 0.0, 0.0, adv)
            continue
        # whole page pixels round the outline, plus the border the field spreads into
        x0 = int(np.floor(box[0] / HI)) - PAD
        y0 = int(np.floor(box[1] / HI)) - PAD
        x1 = int(np.ceil(box[2] / HI)) + PAD
        y1 = int(np.ceil(box[3] / HI)) + PAD
        canvas = Image.new("L", ((x1 - x0) * HI, (y1 - y0) * HI), 0)
        ImageDraw.Draw(canvas).text((-x0 * HI, -y0 * HI), ch, font=font, fill=255, anchor="ls")
        field = distance_field(np.asarray(canvas) > 127)
        alpha = np.clip(0.5 + field / (2 * SPREAD), 0, 1)
        glyphs[ch] = (alpha, float(x0), float(y0) + BASE, adv)
    return font, glyphs, ascent


def pack(glyphs):
    w, h = PAGE
    x, y, row = 0, 0, 0
    spots = {}
    order = sorted((c for c in glyphs if glyphs[c][0] is not None), key=lambda c: (-glyphs[c][0].shape[0], ord(c)))
    for ch in order:
        gh, gw = glyphs[ch][0].shape
        if x + gw > w:
            x, y, row = 0, y + row, 0
        if y + gh > h:
            return None
        spots[ch] = (x, y)
        x += gw
        row = max(row, gh)
    return spots


def kernings(font, glyph_chars):
    letters = [c for c in glyph_chars if c.isalnum() and ord(c) < 127] + list(".,:;'\"-")
    pairs = []
    for a in letters:
        la = font.getlength(a)
        for b in letters:
            k = (font.getlength(a + b) - la - font.getlength(b)) / HI
            if abs(k) >= 0.05:
                pairs.append((a, b, round(k, 2)))
    pairs.sort(key=lambda p: (-abs(p[2]), ord(p[0]), ord(p[1])))
    return sorted(pairs[:MAX_KERNINGS], key=lambda p: (ord(p[0]), ord(p[1])))


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def build():
    for px in (SIZE, 30, 28, 26, 24):  # the largest rendering whose cells fit the fixed page
        font, glyphs, _ = render(px)
        spots = pack(glyphs)
        if spots:
            break
    # A smaller rendering keeps its own proportions: advances and kernings stay at its scale.
    page = np.zeros((PAGE[1], PAGE[0], 4), np.uint8)
    page[:, :, :3] = 255
    for ch, (x, y) in spots.items():
        a = glyphs[ch][0]
        page[y:y + a.shape[0], x:x + a.shape[1], 3] = np.round(a * 255).astype(np.uint8)
    save_png(Image.fromarray(page, "RGBA"), os.path.join(BUILTIN, "default.png"))
    kerns = kernings(font, CHARS)
    lines = [
        'info face="default" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        "padding=%d,%d,%d,%d spacing=0,0" % (SIZE, PAD, PAD, PAD, PAD),
        "common lineHeight=%s base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (LINE_HEIGHT, BASE, PAGE[0], PAGE[1]),
        'page id=0 file="default.png"',
        "chars count=%d" % len(CHARS),
    ]
    for ch in sorted(CHARS, key=ord):
        alpha, xo, yo, adv = glyphs[ch]
        if ch == " ":
            adv = 7.2  # the fixed advance every text measures its blanks by
        if alpha is None:
            lines.append("char id=%d x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%s page=0 chnl=15"
                         % (ord(ch), fmt(adv)))
            continue
        x, y = spots[ch]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%s yoffset=%s xadvance=%s page=0 chnl=15"
                     % (ord(ch), x, y, alpha.shape[1], alpha.shape[0], fmt(xo), fmt(yo), fmt(adv)))
    lines.append("kernings count=%d" % len(kerns))
    for a, b, k in kerns:
        lines.append("kerning first=%d second=%d amount=%s" % (ord(a), ord(b), fmt(k)))
    write_text(os.path.join(BUILTIN, "default.fnt"), "\n".join(lines) + "\n", newline="\r\n")
    return px
