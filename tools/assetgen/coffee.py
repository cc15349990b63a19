"""The coffee-break atlas: the staff room, the table and the four journalists at rest."""
from . import draw as D
from . import people
from .common import rng
from .packer import Atlas

W, H = 480, 270
FRAMES = 4


def background():
    im = D.new(W, H, "paper_d")
    # striped wallpaper, a window on the left with morning sun, a clock and a notice board
    for x in range(0, W, 12):
        D.rect(im, (x, 0, x + 6, 150), fill=D.mix("paper_d", "olive_l", 0.35))
    D.rect(im, (0, 150, W, 156), fill="wood_d")
    floor = D.wood(W, H - 156, "coffee_floor", base="wood_l", planks=5)
    D.over(im, floor, (0, 156))
    D.rect(im, (40, 24, 130, 110), fill="wood_d")
    D.over(im, D.dither_gradient(84, 80, "mustard_l", "paper_w"), (43, 27))
    D.rect(im, (85, 27, 88, 107), fill="wood_d")
    D.rect(im, (43, 65, 127, 68), fill="wood_d")
    D.rect(im, (370, 30, 440, 90), fill="wood", outline="wood_dd")
    for k, c in enumerate(["paper_l", "mustard_l", "paper", "red_l"]):
        D.rect(im, (376 + (k % 2) * 30, 36 + (k // 2) * 26, 400 + (k % 2) * 30, 56 + (k // 2) * 26), fill=c)
    D.text(im, "dunmarraarticle", 378, 40, "NOTICE", "ink")
    D.ellipse(im, (290, 26, 314, 50), fill="paper_w", outline="ink")
    D.line(im, [(302, 38), (302, 30)], "ink")
    D.line(im, [(302, 38), (308, 40)], "ink")
    # the coffee machine on a cabinet at the right
    D.rect(im, (400, 110, 470, 156), fill="wood", outline="wood_dd")
    D.rect(im, (418, 84, 452, 112), fill="grey", outline="ink2")
    D.rect(im, (426, 100, 444, 110), fill="ink2")
    D.rect(im, (430, 92, 440, 96), fill="red")
    return im


def frame():
    im = D.new(W, H)
    D.rect(im, (0, 0, W, 8), fill="black")
    D.rect(im, (0, 0, 8, H), fill="black")
    D.rect(im, (W - 8, 0, W, H), fill="black")
    # the dialog band: a dark board for the cream line text and a paper tag for the name
    D.rect(im, (0, 226, W, H), fill="black")
    D.rect(im, (60, 230, 420, H - 4), fill=(34, 31, 24), outline="ink2")
    tag = D.paper(80, 14, "name_tag", tone="paper_l", edge="ink3")
    D.over(im, tag, (92, 221))
    D.rect(im, (8, 8, W - 8, 10), fill=(0, 0, 0, 120))
    return im


def table_front():
    w, h = 210, 70
    im = D.new(w, h)
    top = 14
    D.rect(im, (0, top, w, top + 6), fill="wood_l", outline="wood_dd")
    D.rect(im, (4, top + 6, w - 4, top + 16), fill="wood", outline="wood_dd")
    D.rect(im, (10, top + 16, 16, h), fill="wood_d")
    D.rect(im, (w - 16, top + 16, w - 10, h), fill="wood_d")
    # an empty chair at the front, the editor's seat
    D.rect(im, (90, top + 24, 120, top + 30), fill="rust", outline="wood_dd")
    D.rect(im, (92, top + 30, 96, h), fill="wood_dd")
    D.rect(im, (114, top + 30, 118, h), fill="wood_dd")
    D.rect(im, (88, top + 34, 122, h), fill="rust", outline="wood_dd")
    return im


def chairs_back():
    w, h = 140, 40
    im = D.new(w, h)
    for cx in (25, 74, 110):
        D.rect(im, (cx - 14, 0, cx + 14, 8), fill="rust", outline="wood_dd")
        D.rect(im, (cx - 14, 8, cx - 11, h), fill="wood_dd")
        D.rect(im, (cx + 11, 8, cx + 14, h), fill="wood_dd")
    return im


def sun_light():
    im = D.new(200, 160)
    for k in range(3):
        x0 = 10 + k * 40
        D.poly(im, [(x0, 0), (x0 + 24, 0), (x0 + 104, 160), (x0 + 70, 160)], fill=(240, 214, 140, 34))
    return im


def build():
    a = Atlas("coffee_break")
    a.add("background", background())
    a.add("frame", frame())
    a.add("chairs_table_front", table_front())
    a.add("chairs_back", chairs_back())
    a.add("sun_light", sun_light())
    order = {"anne": [0, 1, 0, 2, 0, 3], "frank": [0, 1, 2, 0, 3, 1], "phil": [0, 0, 1, 3, 0, 2],
             "julie": [0, 1, 3, 0, 2, 1]}
    for who, seq in order.items():
        for i, f in enumerate(seq):
            a.add("%s/%s_%d" % (who, who, i), people.figure(who, f))
        for i in range(FRAMES):
            a.add("%s_cup/%s_cup_%d" % (who, who, i), people.cup(who, i))
    a.save()
    return a
