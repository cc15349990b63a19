#!/usr/bin/env python3
"""Renders every atlas frame with its name, every font with its glyphs and a sample line,
into one picture (docs/assets.png by default) so the whole set can be judged at a glance.

    python3 tools/contact_sheet.py [--atlas NAME] [--out FILE]
"""
import argparse
import json
import os
import sys

if __name__ == "__main__" and "PIL" not in sys.modules:
    try:
        import PIL  # noqa: F401
    except ImportError:  # a Python without Debian's packages (e.g. a user-installed one)
        if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetgen import common, fonts  # noqa: E402

BG = (58, 56, 50, 255)
LABEL = (228, 226, 213)
SHEET_W = 1600


def frames_of(name):
    with open(os.path.join(common.PACKS, name + ".json")) as fh:
        doc = json.load(fh)
    sheet = Image.open(os.path.join(common.PACKS, name + ".png")).convert("RGBA")
    for f in doc["frames"]:
        r = f["frame"]
        yield f["filename"].rsplit(".", 1)[0], sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))


def checker(w, h):
    im = Image.new("RGBA", (w, h), (92, 88, 80, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, 8):
        for x in range((y // 8 % 2) * 8, w, 16):
            d.rectangle((x, y, x + 7, y + 7), fill=(104, 100, 92, 255))
    return im


def render_atlas(name, label_font):
    tiles = []
    for fname, im in frames_of(name):
        scale = 1 if im.width <= 300 and im.height <= 300 else 0.5
        if scale != 1:
            im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))), Image.NEAREST)
        if im.width < 3:  # hairline frames (bars standing for text) are shown stretched
            im = im.resize((24, im.height), Image.NEAREST)
        wlabel = label_font.measure(fname)
        tw = max(im.width, wlabel) + 6
        tile = Image.new("RGBA", (tw, im.height + label_font.line_height + 6), BG)
        tile.alpha_composite(checker(im.width, im.height), (3, 3))
        tile.alpha_composite(im, (3, 3))
        label_font.draw(tile, 3, im.height + 4, fname, LABEL)
        tiles.append(tile)
    return tiles


def flow(tiles, width, title, title_font):
    rows, x, y, row_h = [], 8, title_font.line_height + 8, 0
    placed = []
    for t in tiles:
        if x + t.width > width - 8 and x > 8:
            x, y, row_h = 8, y + row_h + 6, 0
        placed.append((t, x, y))
        x += t.width + 6
        row_h = max(row_h, t.height)
    out = Image.new("RGBA", (width, y + row_h + 10), (40, 38, 34, 255))
    title_font.draw(out, 8, 4, title, (216, 182, 100))
    for t, tx, ty in placed:
        out.alpha_composite(t, (tx, ty))
    return out


def scene(atlas_name, placements, bg=(0, 0, 0, 255)):
    """Lays frames out on the 480 x 270 design screen: (frame, x, y, origin x, origin y), where the
    origin is the frame point that lands on (x, y); numbers below 1 are fractions of the frame."""
    frames = dict(frames_of(atlas_name))
    screen = Image.new("RGBA", (480, 270), bg)
    for name, x, y, ox, oy in placements:
        im = frames[name]
        ox = ox * im.width if isinstance(ox, float) else ox
        oy = oy * im.height if isinstance(oy, float) else oy
        screen.alpha_composite(im, (int(x - ox), int(y - oy)))
    return screen


def scenes():
    """The main screens put together from their frames, to judge the layout and the look."""
    menu = scene("menu", [("background", 240, 135, 0.5, 0.5), ("paper", 0, 270, 0, 1.0)])
    paper_h = dict(frames_of("menu"))["paper"].height
    for name, bx, by in (("new_game", 25, 95), ("load_game", 32, 148), ("options", 40, 207), ("quit_game", 155, 187)):
        menu.alpha_composite(dict(frames_of("menu"))[name], (bx, 270 - paper_h + by))
    desk_frames = dict(frames_of("desk"))
    op_w = desk_frames["opinion_corner"].width
    sp_w = desk_frames["send_to_print"].width
    desk = scene("desk", [
        ("desk", 240, 135, 0.5, 0.5), ("desk_mat", 240, 270, 0.5, 1.0), ("ashtray", 0, 0, 0, 0), ("lamp", 0, 0, 0, 0),
        ("letter_tray", 120, 0, 0.5, 0), ("handbook/handbook", 316, 0, 0.5, 0),
        ("letter_unread", 176, 0, 0, 0), ("letters/rebel_letter", 186, 2, 0, 0),
        ("opinion_corner", 480 + 30, 5, 1.0, 0), ("send_to_print", 480 + 30, 51, 1.0, 0),
        ("article_folder", 0, 270 - 40, 0, 0), ("employees_folders/employees_closed", 480, 270, 1.0,
                                                 desk_frames["employees_folders/employees_closed"].height - 90),
    ])
    coffee_frames = dict(frames_of("coffee_break"))
    sun = coffee_frames["sun_light"]
    items = [("background", 240, 135, 0.5, 0.5), ("chairs_back", 240, 135, 42, 27)]
    people = {"anne": (39, 50, 27, 28), "frank": (95, 49, 39, 27), "phil": (-10, 49, 0, 27), "julie": (-46, 50, 6, 28)}
    for who, (ox, oy, cx, cy) in people.items():
        items.append(("%s/%s_0" % (who, who), 240, 135, ox, oy))
    items += [("chairs_table_front", 240, 135, 100, 27), ("sun_light", 240, 135, sun.width // 2 + 52, sun.height // 2 + 31)]
    for who, (ox, oy, cx, cy) in people.items():
        items.append(("%s_cup/%s_cup_0" % (who, who), 240 - ox + cx, 135 - oy + cy, 0, 0))
    items.append(("frame", 240, 135, 0.5, 0.5))
    coffee = scene("coffee_break", items)
    article = scene("desk", [("desk", 240, 135, 0.5, 0.5), ("article_picked_up", 240, 270, 0.5, 0.5)])
    sheet = desk_frames["article_picked_up"]
    sx, sy = 240 - sheet.width // 2, 270 - sheet.height // 2
    strip = desk_frames["headline_container"]
    article.alpha_composite(strip, (sx + 15, sy + 10))
    body = fonts.get("dunmarra_2")
    body.draw_centered(article, sx + 15 + strip.width // 2, sy + 10 + 9, "CENSOR'S PEN RUNS DRY", (66, 63, 51))
    y = sy + 15 + strip.height
    paragraphs = ["The printers' union met on Tuesday night in the back room of the Velka tavern.",
                  "Speakers called the Public Culture Bill a muzzle on every paper in the city.",
                  "The Ministry says the bill protects the nation from foreign lies."]
    red = desk_frames["red_line"]
    for k, para in enumerate(paragraphs):
        lines = body.wrap(">> " + para, sheet.width - 30)
        for j, line in enumerate(lines):
            body.draw(article, sx + 15, y + 15 * j, ("  " if j else "") + line, (66, 63, 51))
            if k == 1:  # a struck paragraph: one stroke per row, 6 px below the row top
                article.alpha_composite(red.resize((sheet.width - 30, red.height), Image.NEAREST),
                                        (sx + 15, y + 15 * j + 6))
        y += 15 * len(lines) + 10
    letter = scene("desk", [("desk", 240, 135, 0.5, 0.5), ("letters/back", 240, 270, 0.5, 1.0),
                            ("letters/letter_open", 240, 270, 0.5, 1.0), ("letters/front", 240, 270, 0.5, 1.0)])
    lo = desk_frames["letters/letter_open"]
    fonts.get("handwritten_2").draw(letter, 240 - lo.width // 2 + 20, 270 - lo.height + 10,
                                    "\n".join(fonts.get("handwritten_2").wrap(
                                        "Dear editor, my son reads your paper to me every morning. Please do "
                                        "not let them take the last honest page in Dunmarra. - A reader, West "
                                        "Districts", lo.width - 30)), (66, 63, 51))
    tiles = []
    for title, im in (("menu", menu), ("desk", desk), ("coffee break", coffee), ("article view", article),
                      ("letter", letter)):
        tile = Image.new("RGBA", (im.width * 2 + 6, im.height * 2 + 20), BG)
        tile.alpha_composite(im.resize((im.width * 2, im.height * 2), Image.NEAREST), (3, 3))
        fonts.get("pagenumber").draw(tile, 3, im.height * 2 + 6, "scene: " + title, LABEL)
        tiles.append(tile)
    return tiles


def render_font(spec, label_font, title_font):
    font = fonts.BitmapFont(spec)
    page = Image.open(os.path.join(common.FONTS, spec.name + ".png")).convert("RGBA")
    sample = {
        "Qordo26week": "WEEK6",
        "qd08weeksleft": "- 3 WEEKS LEFT -",
    }.get(spec.name, "The censor read it twice: 12% of Dunmarra (4x) >> \"Ink!\"")
    sw = max(font.measure(sample), page.width) + 16
    out = Image.new("RGBA", (min(SHEET_W - 16, max(sw, 300)), page.height + font.line_height * 2 + 40), (40, 38, 34, 255))
    title_font.draw(out, 8, 2, "font %s (size %d, line %d)" % (spec.name, spec.size, font.line_height), (216, 182, 100))
    out.alpha_composite(checker(page.width, page.height), (8, 20))
    tinted = Image.new("RGBA", page.size, (25, 22, 15, 255))
    tinted.putalpha(page.split()[3])
    bg = Image.new("RGBA", page.size, (228, 226, 213, 255))
    bg.alpha_composite(tinted)
    out.alpha_composite(bg, (8, 20))
    font.draw(out, 8, 26 + page.height, sample, (228, 226, 213))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--atlas", action="append")
    ap.add_argument("--out", default=os.path.join(common.ROOT, "docs", "assets.png"))
    ap.add_argument("--no-fonts", action="store_true")
    args = ap.parse_args()
    label_font = fonts.get("pagenumber")
    title_font = fonts.get("dunmarraheadline")
    names = args.atlas or sorted(f[:-5] for f in os.listdir(common.PACKS) if f.endswith(".json"))
    blocks = [] if args.atlas else [flow(scenes(), SHEET_W, "screens at 2x", title_font)]
    blocks += [flow(render_atlas(n, label_font), SHEET_W, "atlas %s" % n, title_font) for n in names]
    if not args.no_fonts and not args.atlas:
        blocks += [render_font(s, label_font, title_font) for s in fonts.SPECS]
    height = sum(b.height for b in blocks)
    out = Image.new("RGBA", (SHEET_W, height), (40, 38, 34, 255))
    y = 0
    for b in blocks:
        out.alpha_composite(b, (0, y))
        y += b.height
    common.save_png(out.convert("RGB"), args.out)
    print("contact sheet: %s (%dx%d)" % (args.out, out.width, out.height))


if __name__ == "__main__":
    main()
