"""The four journalists, drawn once and used for the coffee break and the staff portraits."""
from PIL import Image

from . import draw as D

FIG = (44, 60)
TABLE_Y = 37  # where the table top cuts the figures (frame pixels)

LOOKS = {
    # Anne: auburn bob, round glasses, mustard turtleneck
    "anne": dict(skin="skin", hair="rust", style="bob", cloth="mustard", cloth_d=(150, 112, 44),
                 glasses=True, collar="turtle"),
    # Frank: grey receding hair, moustache, tweed jacket and tie
    "frank": dict(skin="skin", hair="grey", style="receding", cloth="wood", cloth_d="wood_d",
                  moustache=True, collar="tie"),
    # Phil: dark curls and sideburns, olive shirt with a wide collar
    "phil": dict(skin="skin2", hair="ink", style="curls", cloth="olive", cloth_d="olive_d", collar="wide"),
    # Julie: long straw-blonde hair, teal blouse, earrings
    "julie": dict(skin="skin", hair="mustard_l", style="long", cloth="teal", cloth_d="teal_d",
                  earrings=True, collar="round"),
}


def _hair_back(im, look, cx, hy):
    if look["style"] == "long":
        D.rect(im, (cx - 9, hy + 2, cx + 9, hy + 24), fill=look["hair"])
    elif look["style"] == "bob":
        D.rect(im, (cx - 9, hy + 2, cx + 9, hy + 15), fill=look["hair"])


def _head(im, look, cx, hy, blink=False, mouth_open=False):
    skin = look["skin"]
    skin_d = "skin_d" if skin == "skin" else "skin2_d"
    D.ellipse(im, (cx - 7, hy, cx + 7, hy + 17), fill=skin)
    D.px(im, cx - 8, hy + 9, skin_d)
    D.px(im, cx + 7, hy + 9, skin_d)
    hair = look["hair"]
    st = look["style"]
    if st == "bob":
        D.rect(im, (cx - 8, hy - 1, cx + 8, hy + 5), fill=hair)
        D.rect(im, (cx - 9, hy + 2, cx - 5, hy + 13), fill=hair)
        D.rect(im, (cx + 5, hy + 2, cx + 9, hy + 13), fill=hair)
        D.line(im, [(cx - 4, hy + 5), (cx + 4, hy + 5)], hair)
    elif st == "receding":
        D.rect(im, (cx - 8, hy + 3, cx - 5, hy + 10), fill=hair)
        D.rect(im, (cx + 5, hy + 3, cx + 8, hy + 10), fill=hair)
        D.line(im, [(cx - 4, hy + 1), (cx + 3, hy + 1)], (180, 176, 160))
    elif st == "curls":
        for k in range(-8, 9, 3):
            D.ellipse(im, (cx + k - 2, hy - 3, cx + k + 2, hy + 3), fill=hair)
        D.rect(im, (cx - 8, hy, cx + 8, hy + 4), fill=hair)
        D.rect(im, (cx - 8, hy + 4, cx - 6, hy + 11), fill=hair)
        D.rect(im, (cx + 6, hy + 4, cx + 8, hy + 11), fill=hair)
    elif st == "long":
        D.rect(im, (cx - 8, hy - 1, cx + 8, hy + 4), fill=hair)
        D.rect(im, (cx - 9, hy + 2, cx - 6, hy + 20), fill=hair)
        D.rect(im, (cx + 6, hy + 2, cx + 9, hy + 20), fill=hair)
        D.line(im, [(cx - 1, hy), (cx + 6, hy + 4)], D.mix(hair, "white", 0.3))
    ey = hy + 8
    if blink:
        D.line(im, [(cx - 4, ey + 1), (cx - 2, ey + 1)], "ink")
        D.line(im, [(cx + 2, ey + 1), (cx + 4, ey + 1)], "ink")
    else:
        D.rect(im, (cx - 4, ey, cx - 2, ey + 2), fill="ink")
        D.rect(im, (cx + 2, ey, cx + 4, ey + 2), fill="ink")
    if look.get("glasses"):
        D.rect(im, (cx - 6, ey - 1, cx - 0, ey + 3), outline="ink")
        D.rect(im, (cx + 1, ey - 1, cx + 7, ey + 3), outline="ink")
    D.px(im, cx, ey + 3, skin_d)
    D.px(im, cx, ey + 4, skin_d)
    if look.get("moustache"):
        D.rect(im, (cx - 3, ey + 5, cx + 4, ey + 7), fill="grey")
    if mouth_open:
        D.rect(im, (cx - 1, ey + 6, cx + 2, ey + 8), fill="red")
    else:
        D.line(im, [(cx - 2, ey + 7), (cx + 2, ey + 7)], (140, 70, 56))
    if look.get("earrings"):
        D.px(im, cx - 8, hy + 12, "mustard")
        D.px(im, cx + 8, hy + 12, "mustard")


def _body(im, look, cx, sy, arm_lift=0):
    cloth, cloth_d = look["cloth"], look["cloth_d"]
    D.poly(im, [(cx - 13, sy + 4), (cx - 9, sy), (cx + 9, sy), (cx + 13, sy + 4), (cx + 15, 60), (cx - 15, 60)],
           fill=cloth)
    D.line(im, [(cx, sy + 6), (cx, 59)], cloth_d)
    c = look["collar"]
    if c == "turtle":
        D.rect(im, (cx - 4, sy - 2, cx + 4, sy + 3), fill=cloth_d)
    elif c == "tie":
        D.poly(im, [(cx - 5, sy), (cx, sy + 6), (cx + 5, sy)], fill="paper_l")
        D.poly(im, [(cx - 1, sy + 2), (cx + 1, sy + 2), (cx + 2, sy + 14), (cx - 2, sy + 14)], fill="red")
    elif c == "wide":
        D.poly(im, [(cx - 7, sy), (cx, sy + 8), (cx - 2, sy + 2)], fill="paper_l")
        D.poly(im, [(cx + 7, sy), (cx, sy + 8), (cx + 2, sy + 2)], fill="paper_l")
    else:
        D.ellipse(im, (cx - 5, sy - 2, cx + 5, sy + 4), fill="paper_l")
    # forearms resting on the table, hands towards the middle
    skin = look["skin"]
    ay = 31 - arm_lift
    D.rect(im, (cx - 17, ay, cx - 5, ay + 6), fill=cloth_d)
    D.rect(im, (cx + 5, ay, cx + 17, ay + 6), fill=cloth_d)
    D.rect(im, (cx - 6, ay + 1, cx - 2, ay + 5), fill=skin)
    D.rect(im, (cx + 2, ay + 1, cx + 6, ay + 5), fill=skin)


def figure(who, frame):
    """One idle frame: 0 rest, 1 breath in, 2 blink, 3 a word (mouth open, head raised)."""
    look = LOOKS[who]
    im = D.new(*FIG)
    cx = FIG[0] // 2
    breathe = 1 if frame == 1 else 0
    hy = 3 - breathe - (1 if frame == 3 else 0)
    _hair_back(im, look, cx, hy)
    D.rect(im, (cx - 3, hy + 15, cx + 4, hy + 21), fill="skin_d" if look["skin"] == "skin" else "skin2_d")
    _body(im, look, cx, 21 - breathe, arm_lift=1 if frame == 3 else 0)
    _head(im, look, cx, hy, blink=(frame == 2), mouth_open=(frame == 3))
    return im


def face(look, big=False):
    """Head and shoulders for the staff book, the small figure scaled up 2x."""
    who = next(k for k, v in LOOKS.items() if v is look)
    fig = figure(who, 0)
    bust = fig.crop((7, 0, 37, 38))
    return bust.resize((bust.width * 2, bust.height * 2), Image.NEAREST) if big else bust


CUP_OFFSETS = {"anne": (27, 28), "frank": (39, 27), "phil": (0, 27), "julie": (6, 28)}


def cup(who, frame):
    """A coffee cup with steam that curls upwards over four frames."""
    im = D.new(10, 16)
    colour = {"anne": "paper_w", "frank": "teal_l", "phil": "mustard_l", "julie": "rust_l"}[who]
    D.rect(im, (1, 8, 8, 15), fill=colour, outline="ink3")
    D.rect(im, (8, 10, 10, 13), outline="ink3")
    D.line(im, [(2, 9), (6, 9)], "wood_dd")
    steam = (236, 234, 228, 150)
    for k in range(3):
        y = 6 - k * 2 - (frame % 2)
        x = 3 + ((k + frame) % 3) - 1
        D.px(im, x, y, steam)
        D.px(im, x + 1, y - 1, steam)
    return im
