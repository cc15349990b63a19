"""Full-screen pictures and the small atlases: loading, splash, menu, intro and end."""
import math

from PIL import Image

from . import draw as D
from . import fonts
from .common import PAL, rng
from .packer import Atlas

W, H = 480, 270


def masthead(im, x, y, w, small=False):
    """The paper's name plate: title, rules and the edition line."""
    font = "dunmarraheadline"
    title = "THE DUNMARRA OSTREVEL"
    D.line(im, [(x, y), (x + w - 1, y)], "ink")
    D.text(im, font, x + w // 2, y + 3, title, "ink", center=True)
    D.line(im, [(x, y + 21), (x + w - 1, y + 21)], "ink")
    D.line(im, [(x, y + 23), (x + w - 1, y + 23)], "ink2")
    if not small:
        D.text(im, "pagenumber", x + 2, y + 25, "No. 1976", "ink2")
        D.text(im, "pagenumber", x + w - 2 - D.measure("pagenumber", "Price 20 ore"), y + 25, "Price 20 ore", "ink2")


def city_silhouette(im, base_y, color, tag, tall=60):
    r = rng(tag)
    x = 0
    while x < im.width:
        bw = r.randrange(14, 38)
        bh = r.randrange(tall // 3, tall)
        D.rect(im, (x, base_y - bh, x + bw, base_y + 1), fill=color)
        if r.random() < 0.25:  # a chimney or a flag pole
            cx = x + r.randrange(2, max(3, bw - 4))
            D.rect(im, (cx, base_y - bh - r.randrange(6, 16), cx + 3, base_y - bh), fill=color)
        for wy in range(base_y - bh + 4, base_y - 4, 6):
            for wx in range(x + 3, x + bw - 3, 5):
                if r.random() < 0.18:
                    D.rect(im, (wx, wy, wx + 2, wy + 3), fill="mustard")
        x += bw + r.randrange(0, 4)


# ---------------------------------------------------------------- loading
def loading():
    a = Atlas("loading")
    bg = D.dither_gradient(W, H, "night", "teal_d")
    r = rng("loading_bg")
    for i in range(9):  # faint drying sheets hanging over the press
        x = 20 + i * 52 + r.randrange(-6, 6)
        D.line(bg, [(0, 38), (W, 44)], "night_l")
        sheet = D.paper(34, 46, "load%d" % i, tone="night_l", edge="teal_d")
        D.fake_lines(sheet, (4, 6, 30, 42), "teal", "lf%d" % i, step=4)
        D.over(bg, sheet, (x, 40 + (i % 2)))
    D.text(bg, "qd08weeksleft", W // 2, 120, "PRINTING...", "cream", center=True)
    D.rect(bg, (0, 226, W, 230), fill="wood_dd")
    a.add("loading_bg", bg)
    # A conveyor belt with a folded bundle on each tile; the belt pattern has the tile's period.
    t = D.new(96, 36)
    D.rect(t, (0, 28, 96, 36), fill="wood_dd")
    for x in range(0, 96, 8):
        D.rect(t, (x, 29, x + 4, 31), fill="wood_d")
    D.line(t, [(0, 28), (95, 28)], "grey")
    bundle = D.paper(78, 24, "bundle", tone="paper", edge="ink3")
    D.fake_lines(bundle, (6, 9, 72, 22), "grey2", "bundle_l", step=3)
    D.rect(bundle, (6, 3, 50, 7), fill="ink2")
    D.rect(bundle, (36, 0, 40, 24), fill="rust")
    D.over(t, D.shadow(bundle, (2, 1), 80), (8, 3))
    a.add("non-angled_papers", t)
    a.save()


# ---------------------------------------------------------------- splash
def splash():
    a = Atlas("splash")
    one = D.new(W, H, "black")
    # our mark: an ink drop on a typeset block
    D.ellipse(one, (222, 78, 258, 114), fill="red")
    D.poly(one, [(240, 60), (226, 88), (254, 88)], fill="red")
    D.rect(one, (200, 120, 280, 124), fill="cream")
    D.text(one, "dunmarraheadline", W // 2, 130, "OSTREVEL WORKS", "cream", center=True)
    D.text(one, "pagenumber", W // 2, 152, "presents", "grey", center=True)
    a.add("1", one)

    two = D.dither_gradient(W, H, "night", "rust")
    city_silhouette(two, 210, "black", "splash_city", tall=90)
    D.rect(two, (0, 210, W, H), fill="black")
    D.text(two, "dunmarraheadline", W // 2, 226, "DUNMARRA, 1976", "cream", center=True)
    D.text(two, "pagenumber", W // 2, 246, "The Ministry of Culture reads every page.", "grey2", center=True)
    a.add("2", two)

    three = D.paper(W, H, "splash3", tone="paper_l", edge="paper_d")
    masthead(three, 40, 60, 400)
    D.text(three, "Qordo26week", W // 2, 96, "EXTRA", "red", center=True)
    D.fake_lines(three, (40, 180, 230, 250), "grey2", "s3a", step=4)
    D.fake_lines(three, (250, 180, 440, 250), "grey2", "s3b", step=4)
    D.text(three, "pagenumber", W // 2, 168, "A newspaper under the censor's pen", "ink2", center=True)
    a.add("3", three)
    a.save()


# ---------------------------------------------------------------- menu
MENU_LABELS = {"new_game": "NEW GAME", "load_game": "LOAD GAME", "options": "OPTIONS", "quit_game": "QUIT"}
MENU_PAPER = (250, 262)
MENU_BUTTONS = {"new_game": (25, 95), "load_game": (32, 148), "options": (40, 207), "quit_game": (155, 187)}


def menu_button(label):
    w = D.measure("dunmarraheadline", label) + 6
    im = D.new(w, 20)
    D.text(im, "dunmarraheadline", 3, 1, label, "ink")
    D.line(im, [(3, 17), (w - 4, 17)], "red")
    return im


def menu():
    a = Atlas("menu")
    bg = D.wood(W, H, "menu_desk", base="wood_d", planks=5)
    # lamp light on the right, night outside the window at the top
    glow = D.vignette(W, H, strength=160, inner=0.35)
    D.over(bg, glow)
    cup = D.new(40, 40)
    D.ellipse(cup, (0, 0, 36, 36), fill="cream", outline="ink3")
    D.ellipse(cup, (6, 6, 30, 30), fill="wood_dd")
    D.ellipse(cup, (10, 9, 22, 15), fill="wood")
    D.rect(cup, (33, 14, 40, 22), fill="cream")
    D.over(bg, D.shadow(cup, (3, 3), 90), (410, 196))
    # a typewriter at the top right with tonight's page in it; the label row at y 100 stays clear
    tw = D.new(170, 78)
    D.rect(tw, (10, 18, 160, 78), fill="olive_d", outline="black")
    D.rect(tw, (0, 10, 170, 22), fill="ink", outline="black")
    D.ellipse(tw, (-4, 8, 8, 24), fill="grey")
    D.ellipse(tw, (162, 8, 174, 24), fill="grey")
    sheet = D.paper(96, 16, "menu_tw_sheet", tone="paper_w", edge="paper_d")
    D.fake_lines(sheet, (6, 4, 90, 14), "grey2", "menu_tw_lines", step=3)
    D.over(tw, sheet, (37, 0))
    for row in range(3):
        for k in range(10 - row):
            x = 22 + row * 6 + k * 12
            D.ellipse(tw, (x, 34 + row * 12, x + 9, 43 + row * 12), fill="paper_d", outline="black")
    D.rect(tw, (50, 68, 120, 74), fill="paper_d", outline="black")
    D.over(bg, D.shadow(tw, (4, 4), 100), (300, -8))
    pencil = D.new(70, 6)
    D.rect(pencil, (0, 1, 60, 5), fill="mustard")
    D.poly(pencil, [(60, 1), (69, 3), (60, 5)], fill="skin")
    D.px(pencil, 68, 3, "ink")
    D.rect(pencil, (0, 1, 5, 5), fill="rust")
    D.over(bg, D.shadow(pencil.rotate(20, expand=True, resample=Image.NEAREST), (2, 2), 90), (330, 190))
    a.add("background", bg)

    pw, ph = MENU_PAPER
    paper = D.paper(pw, ph, "menu_paper", tone="paper_l", edge="paper_d")
    masthead(paper, 10, 10, pw - 20)
    D.text(paper, "pagenumber", 12, 48, "CULTURE BILL COMES INTO FORCE", "ink")
    D.fake_lines(paper, (12, 62, 120, 88), "grey2", "mp1", step=4)
    D.fake_lines(paper, (130, 62, pw - 12, 140), "grey2", "mp2", step=4)
    D.rect(paper, (130, 142, pw - 12, 180), fill="paper_d")  # a photograph block
    D.rect(paper, (134, 146, pw - 16, 176), fill="grey")
    D.fake_lines(paper, (12, 118, 120, 144), "grey2", "mp3", step=4)
    D.fake_lines(paper, (12, 172, 140, 204), "grey2", "mp4", step=4)
    D.fake_lines(paper, (12, 230, 140, ph - 8), "grey2", "mp5", step=4)
    D.fake_lines(paper, (150, 212, pw - 12, ph - 8), "grey2", "mp6", step=4)
    # the photograph: rooftops
    photo = D.new(pw - 16 - 134, 30, "grey")
    city_silhouette(photo, 29, "ink2", "menu_photo", tall=24)
    D.over(paper, photo, (134, 146))
    # clear the print under the four labels so they read as headlines
    clean = D.paper(pw, ph, "menu_paper", tone="paper_l", edge="paper_d")
    buttons = {name: menu_button(label) for name, label in MENU_LABELS.items()}
    for name, (bx, by) in MENU_BUTTONS.items():
        bw, bh = buttons[name].size
        box = (bx - 4, by - 3, bx + bw + 4, by + bh + 3)
        paper.paste(clean.crop(box), box[:2])
    a.add("paper", paper)
    for name, im in buttons.items():
        a.add(name, im)
    a.save()


# ---------------------------------------------------------------- intro
IW, IH = 488, 278


def sepia(im, strength=1.0):
    """Tints a picture like worn film: brown shadows, cream highlights."""
    g = im.convert("L")
    dark, light = PAL["black"], PAL["paper_l"]
    lut = []
    for ch in range(3):
        lut += [int(dark[ch] + (light[ch] - dark[ch]) * (v / 255.0)) for v in range(256)]
    out = Image.merge("RGB", (g, g, g)).point(lut).convert("RGBA")
    return out


def intro_picture(i):
    im = D.new(IW, IH, "grey")
    r = rng("intro%d" % i)
    if i == 1:  # the city under the banners
        im = D.dither_gradient(IW, IH, "paper_l", "grey2")
        city_silhouette(im, 230, "ink2", "intro_city", tall=130)
        for x in (90, 250, 400):
            D.rect(im, (x, 70, x + 26, 150), fill="ink")
            D.rect(im, (x + 9, 92, x + 17, 112), fill="paper_l")
            D.poly(im, [(x, 150), (x + 13, 142), (x + 26, 150)], fill="ink")
        D.rect(im, (0, 230, IW, IH), fill="ink")
    elif i == 2:  # the printing hall
        im = D.dither_gradient(IW, IH, "grey", "ink2")
        for x in range(40, IW, 140):
            D.ellipse(im, (x, 120, x + 90, 210), fill="ink", outline="grey2")
            D.ellipse(im, (x + 30, 150, x + 60, 180), fill="grey")
            D.rect(im, (x - 10, 200, x + 100, 240), fill="ink")
        D.rect(im, (0, 60, IW, 66), fill="paper_l")
        for x in range(0, IW, 24):
            D.rect(im, (x, 66, x + 12, 100), fill="paper")
        D.rect(im, (0, 240, IW, IH), fill="black")
    elif i == 3:  # the censor's office: a desk, a lamp, a stamp
        im = D.dither_gradient(IW, IH, "ink2", "black")
        D.poly(im, [(200, 0), (290, 0), (380, 200), (110, 200)], fill="grey")
        D.rect(im, (60, 200, 430, 220), fill="ink")
        D.rect(im, (180, 170, 320, 200), fill="paper_l")
        D.fake_lines(im, (190, 176, 310, 196), "grey", "censor", step=4)
        D.rect(im, (260, 150, 276, 176), fill="ink")
        D.rect(im, (252, 176, 284, 182), fill="red")
        D.ellipse(im, (150, 90, 200, 150), fill="ink")
        D.rect(im, (140, 140, 210, 200), fill="ink")
    elif i == 4:  # the bill: a decree on the wall
        im = D.dither_gradient(IW, IH, "grey2", "grey")
        sheet = D.paper(200, 230, "decree", tone="paper_l", edge="ink3")
        D.text(sheet, "dunmarraheadline", 100, 14, "DECREE", "ink", center=True)
        D.text(sheet, "pagenumber", 100, 36, "The Public Culture Bill", "ink", center=True)
        D.fake_lines(sheet, (20, 56, 180, 190), "grey", "decree_l", step=5)
        D.ellipse(sheet, (140, 180, 180, 220), outline="red")
        D.ellipse(sheet, (144, 184, 176, 216), outline="red")
        D.over(im, D.shadow(sheet, (4, 4), 100), (144, 24))
    else:  # the newsroom at dawn: four desks, one editor
        im = D.dither_gradient(IW, IH, "paper_l", "paper_d")
        for k in range(4):
            x = 40 + k * 110
            D.rect(im, (x, 170, x + 80, 180), fill="ink2")
            D.rect(im, (x + 6, 180, x + 10, 220), fill="ink2")
            D.rect(im, (x + 70, 180, x + 74, 220), fill="ink2")
            D.rect(im, (x + 20, 150, x + 60, 170), fill="ink")
        for x in range(0, IW, 60):
            D.rect(im, (x + 10, 20, x + 50, 110), fill="grey2")
            D.line(im, [(x + 30, 20), (x + 30, 110)], "grey")
        D.rect(im, (0, 220, IW, IH), fill="ink3")
    im = sepia(im)
    caption = INTRO_CAPTIONS[i - 1]
    cw = D.measure("dunmarra_2", caption) + 16
    D.rect(im, (IW // 2 - cw // 2, 200, IW // 2 + cw // 2, 219), fill="black")
    D.text(im, "dunmarra_2", IW // 2, 203, caption, "paper_l", center=True)
    D.speckle(im, (0, 0, IW, IH), ["ink", "paper_w"], 0.004, "intro_dust%d" % i)
    return im


INTRO_CAPTIONS = [
    "Dunmarra, 1976. The banners went up overnight.",
    "The Ostrevel's presses still run every night.",
    "But every page now crosses the censor's desk.",
    "In six weeks the Public Culture Bill comes into force.",
    "You are the new editor. Your staff is waiting.",
]


def noise_overlay(k):
    im = D.new(96, 96)
    r = rng("noise%d" % k)
    for _ in range(3 + k):
        x = r.randrange(4, 92)
        y0 = r.randrange(0, 40)
        y1 = r.randrange(60, 96)
        D.line(im, [(x, y0), (x + r.randrange(-2, 3), y1)], (236, 230, 210, 150))
    for _ in range(14):
        x, y = r.randrange(96), r.randrange(96)
        D.rect(im, (x, y, x + r.randrange(1, 3), y + r.randrange(1, 3)), fill=(20, 17, 12, 190))
    return im


def intro():
    a = Atlas("intro")
    for i in range(1, 6):
        a.add(str(i), intro_picture(i))
    for k in range(4):
        a.add("noise/%d" % k, noise_overlay(k))
    frame = D.vignette(W, H, strength=235, inner=0.6)
    D.rect(frame, (0, 0, W, 6), fill="black")
    D.rect(frame, (0, H - 6, W, H), fill="black")
    a.add("dark_frame", frame)
    a.save()


# ---------------------------------------------------------------- end
def big_text(im, font, cx, y, s, color, scale=2):
    """A headline drawn at a whole multiple of its font, so it stays crisp and reads at once."""
    f = fonts.get(font)
    small = D.new(f.measure(s) + 2, f.line_height + 4)
    D.text(small, font, 1, 0, s, color)
    big = small.resize((small.width * scale, small.height * scale), Image.NEAREST)
    D.over(im, big, (cx - big.width // 2, y))


def person(im, x, base, color, tag, arm_up=False, flag=None):
    """A standing figure seen from afar: head, shoulders, legs; an arm raised, maybe with a flag."""
    r = rng(tag)
    h = r.randrange(22, 28)
    top = base - h
    D.ellipse(im, (x - 3, top, x + 4, top + 7), fill=color)
    D.rect(im, (x - 4, top + 7, x + 5, top + 7 + h // 2), fill=color)
    D.rect(im, (x - 4, top + 7 + h // 2, x - 1, base), fill=color)
    D.rect(im, (x + 2, top + 7 + h // 2, x + 5, base), fill=color)
    if arm_up:
        D.line(im, [(x + 4, top + 9), (x + 9, top - 3)], color, width=2)
        if flag:
            D.line(im, [(x + 9, top - 3), (x + 9, top - 22)], "ink", width=1)
            D.rect(im, (x + 10, top - 22, x + 24, top - 13), fill=flag)


def press_at_rest(photo):
    """The print room after the last run: the press still, its bundles tied, the city dark."""
    w, h = photo.size
    D.over(photo, D.dither_gradient(w, 60, "night", "night_l", "end_demo_sky"))
    city_silhouette(photo, 60, "ink", "end_demo_city", tall=40)
    D.rect(photo, (0, 60, w, h), fill="ink3")
    D.rect(photo, (0, 60, w, 64), fill="ink2")  # the window sill
    # the press: a heavy frame, two great rollers and the last sheet hanging from them
    D.rect(photo, (22, 66, 122, 122), fill="ink2", outline="ink")
    D.rect(photo, (30, 54, 114, 70), fill="ink", outline="ink")
    for cx in (52, 92):
        D.ellipse(photo, (cx - 17, 62, cx + 17, 96), fill="grey", outline="ink")
        D.ellipse(photo, (cx - 5, 74, cx + 5, 84), fill="ink")
    D.rect(photo, (40, 96, 104, 118), fill="paper_w", outline="grey")
    D.fake_lines(photo, (44, 100, 100, 116), "ink3", "end_demo_sheet", step=3)
    # the week's papers, bundled and tied with string, waiting for no van
    for i, (bx, by) in enumerate([(134, 98), (158, 98), (146, 80)]):
        D.rect(photo, (bx, by, bx + 22, by + 20), fill="paper", outline="ink3")
        D.fake_lines(photo, (bx + 3, by + 3, bx + 19, by + 17), "grey2", "end_demo_b%d" % i, step=3)
        D.line(photo, [(bx + 11, by), (bx + 11, by + 19)], "rust", width=1)
        D.line(photo, [(bx, by + 10), (bx + 21, by + 10)], "rust", width=1)
    # the editor's red pen, laid down on top
    D.line(photo, [(148, 78), (168, 72)], "red", width=3)
    D.px(photo, 169, 72, "ink")


def city_rises(photo):
    """Dawn over the districts: the crowd in the square, fists and flags up, the statue down."""
    w, h = photo.size
    D.over(photo, D.dither_gradient(w, 80, "mustard_l", "rust_l", "end_good_sky"))
    D.ellipse(photo, (w // 2 - 40, 14, w // 2 + 4, 58), fill="mustard_l", outline="mustard")  # the sun up
    city_silhouette(photo, 82, "ink2", "end_good", tall=50)
    D.rect(photo, (0, 82, w, h), fill="grey")
    # the regime's statue, toppled from its plinth
    D.rect(photo, (136, 70, 162, 92), fill="ink3", outline="ink2")
    D.poly(photo, [(110, 100), (150, 94), (152, 101), (112, 107)], fill="ink2")
    D.ellipse(photo, (150, 91, 160, 101), fill="ink2")
    for k in range(11):
        x = 8 + k * 16
        flag = ["red", None, "mustard", None][k % 4]
        person(photo, x, h - 2, "ink", "end_good_p%d" % k, arm_up=k % 2 == 0, flag=flag)


def closed_by_order(photo):
    """The paper's own door, boarded and sealed, with a guard before it under the curfew lamp."""
    w, h = photo.size
    D.rect(photo, (0, 0, w, h), fill="night")
    D.poly(photo, [(w // 2 - 6, 0), (w // 2 + 6, 0), (w - 10, h), (10, h)], fill="night_l")  # lamp
    D.rect(photo, (0, 0, w, 14), fill="ink")
    # the front of the office: brick wall, the painted name above the door
    D.rect(photo, (10, 14, w - 10, h - 10), fill="rust", outline="ink")
    for y in range(18, h - 10, 6):
        for x in range(10 + (y // 6 % 2) * 6, w - 10, 12):
            D.rect(photo, (x, y, x + 11, y + 5), outline="wood")
    D.rect(photo, (60, 20, 140, 30), fill="ink")
    D.text(photo, "pagenumber", 100, 20, "OSTREVEL", "paper_d", center=True)
    # the door, nailed shut with two planks across it
    D.rect(photo, (72, 36, 128, h - 10), fill="wood_d", outline="ink")
    D.line(photo, [(68, 44), (132, h - 24)], "wood_h", width=5)
    D.line(photo, [(68, h - 24), (132, 44)], "wood_h", width=5)
    # the Ministry's seal pasted over the crossing
    D.rect(photo, (86, 56, 114, 80), fill="paper_w", outline="red")
    D.rect(photo, (94, 60, 106, 66), fill="red")
    D.fake_lines(photo, (89, 69, 111, 78), "ink3", "end_bad_seal", step=3)
    # the guard, rifle on his shoulder
    gx, base = 158, h - 10
    D.rect(photo, (gx - 6, base - 34, gx + 6, base - 14), fill="olive_d")
    D.rect(photo, (gx - 6, base - 14, gx - 1, base), fill="ink")
    D.rect(photo, (gx + 1, base - 14, gx + 6, base), fill="ink")
    D.ellipse(photo, (gx - 4, base - 43, gx + 5, base - 34), fill="skin_d")
    D.rect(photo, (gx - 6, base - 45, gx + 7, base - 41), fill="olive_d")  # cap
    D.line(photo, [(gx + 8, base - 46), (gx + 4, base - 12)], "ink", width=2)
    # barbed wire along the pavement
    D.rect(photo, (0, h - 10, w, h), fill="ink2")
    for x in range(0, w, 8):
        D.line(photo, [(x, h - 6), (x + 4, h - 9), (x + 8, h - 6)], "grey2")


ENDINGS = {
    # "demo_end" closes every game that runs its full length, whatever the scores: it stays neutral
    "demo_end": ("LAST EDITION", "Six weeks on, the presses stop. Dunmarra will remember what it read.",
                 "ink", press_at_rest),
    "good_ending_2": ("THE CITY RISES", "The Ministry came for the editor. The districts came for the Ministry.",
                      "olive_d", city_rises),
    "bad_ending_2": ("CLOSED BY ORDER", "The Ministry has taken the presses. The editor is taken in for questioning.",
                     "red", closed_by_order),
}


def end_card(kind):
    head, sub, colour, picture = ENDINGS[kind]
    im = D.paper(W, H, "end_" + kind, tone="paper_l", edge="paper_d")
    masthead(im, 40, 12, 400)
    big_text(im, "dunmarraheadline", W // 2, 50, head, colour)
    D.line(im, [(40, 86), (440, 86)], "ink2")
    D.text(im, "pagenumber", W // 2, 90, sub, "ink2", center=True)
    photo = D.new(200, 128, "grey")
    picture(photo)
    D.rect(photo, (0, 0, 200, 128), outline="ink")
    D.over(im, photo, (40, 106))
    D.fake_lines(im, (252, 106, 440, 234), "grey2", "endl" + kind, step=4)
    D.fake_lines(im, (40, 240, 440, 256), "grey2", "endb" + kind, step=4)
    return im


def end():
    a = Atlas("end")
    for kind in ("demo_end", "good_ending_2", "bad_ending_2"):
        a.add(kind, end_card(kind))
    a.save()


def build_all():
    loading()
    splash()
    menu()
    intro()
    end()
