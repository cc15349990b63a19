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
    # the Leader watches over the break: a framed portrait with a ribbon under it
    D.rect(im, (190, 18, 242, 84), fill="mustard", outline="wood_dd")
    D.rect(im, (195, 23, 237, 79), fill="grey2")
    D.ellipse(im, (206, 34, 226, 56), fill="skin_d")
    D.rect(im, (203, 30, 229, 38), fill="olive_d")
    D.rect(im, (201, 37, 231, 39), fill="ink")
    D.poly(im, [(198, 79), (204, 58), (228, 58), (234, 79)], fill="olive_d")
    D.rect(im, (214, 60, 218, 79), fill="red")
    D.poly(im, [(200, 86), (232, 86), (226, 94), (216, 90), (206, 94)], fill="red")
    # a wall calendar stuck at the week the bill was announced
    D.rect(im, (326, 60, 354, 96), fill="paper_w", outline="ink3")
    D.rect(im, (326, 60, 354, 68), fill="red")
    D.text(im, "dunmarraarticle", 331, 62, "1976", "paper_w")
    for r in range(4):
        for c in range(5):
            D.rect(im, (329 + c * 5, 72 + r * 6, 332 + c * 5, 75 + r * 6), fill="grey2")
    D.line(im, [(334, 84), (338, 88)], "red")
    D.line(im, [(338, 84), (334, 88)], "red")
    # a coat stand by the window
    D.rect(im, (150, 40, 153, 150), fill="wood_dd")
    D.rect(im, (142, 148, 162, 151), fill="wood_dd")
    D.poly(im, [(140, 52), (152, 44), (164, 52), (162, 100), (142, 100)], fill="teal_d")
    D.rect(im, (144, 44, 160, 48), fill="wood_d")
    # a rug under the table
    D.rect(im, (120, 170, 360, 214), fill=D.mix("rust", "wood_d", 0.3), outline="mustard")
    D.rect(im, (126, 175, 354, 209), outline=D.mix("rust", "mustard", 0.5))
    # the coffee machine on a cabinet at the right
    D.rect(im, (400, 110, 470, 156), fill="wood", outline="wood_dd")
    D.rect(im, (418, 84, 452, 112), fill="grey", outline="ink2")
    D.rect(im, (426, 100, 444, 110), fill="ink2")
    D.rect(im, (430, 92, 440, 96), fill="red")
    # a radio for the state broadcast, and a tired plant
    D.rect(im, (404, 96, 416, 110), fill="wood_d", outline="wood_dd")
    D.ellipse(im, (406, 99, 414, 107), fill="ink2")
    D.rect(im, (456, 100, 466, 110), fill="rust", outline="wood_dd")
    for k, (dx, dy) in enumerate(((-6, -14), (0, -18), (6, -13), (-3, -9), (4, -8))):
        D.line(im, [(461, 100), (461 + dx, 100 + dy)], "olive" if k % 2 else "olive_d", width=2)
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
