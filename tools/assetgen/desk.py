"""The desk atlas: the editor's desk, its objects, the article view, folders, letters,
prompts, handbook, tutorials and the distribution overlay."""
from PIL import Image

from . import draw as D
from . import props as P
from .common import PAL, rng
from .packer import Atlas

W, H = 480, 270

# Sizes the hit outlines and the layout rely on.
ARTICLE_SHEET = (320, 520)
HEADLINE_STRIP = (290, 32)
HANDBOOK_OPEN = (300, 200)
LETTER_OPEN = (200, 236)
NOTE_OPEN = (150, 120)
TRAY = (72, 46)
HANDBOOK_CLOSED = (58, 42)
DESK_MAT = (270, 140)

# The PROP letters name their posters by these frame names (letters/propaganda/<name>).
POSTERS = {
    "unity": ("ONE CITY\nONE VOICE", "red"),
    "vigilance": ("THE WALLS\nHAVE EARS", "ink2"),
    "work": ("WORK IS\nLOYALTY", "olive_d"),
    "culture": ("CULTURE\nSERVES THE\nNATION", "teal_d"),
    "family": ("A QUIET HOME\nIS A SAFE\nHOME", "rust"),
}


def desk_top():
    im = D.wood(W, H, "desk_top", base="wood", planks=4)
    # darker edge where the desk meets the room, light pooled under the lamp
    D.over(im, D.vignette(W, H, strength=110, inner=0.55))
    r = rng("desk_marks")
    for _ in range(5):  # coffee rings and scratches
        x, y = r.randrange(140, 440), r.randrange(60, 120)
        D.ellipse(im, (x, y, x + 14, y + 12), outline=D.mix("wood", "wood_dd", 0.5))
    for _ in range(10):
        x, y = r.randrange(W), r.randrange(H)
        D.line(im, [(x, y), (x + r.randrange(6, 20), y + r.randrange(-2, 3))], "wood_l")
    return im


def ashtray():
    im = D.new(64, 50)
    D.ellipse(im, (22, 14, 60, 46), fill="glass", outline="teal")
    D.ellipse(im, (28, 19, 54, 41), fill="teal_l")
    D.ellipse(im, (31, 23, 51, 38), fill="grey")
    D.speckle(im, (31, 23, 51, 38), ["ink3", "grey2", "ink2"], 0.3, "ash")
    D.rect(im, (40, 25, 62, 28), fill="paper_w")  # a cigarette resting on the rim
    D.rect(im, (56, 25, 62, 28), fill="mustard")
    D.px(im, 40, 26, "red_l")
    D.px(im, 39, 25, "grey2")
    return D.shadow(im, (2, 2), 70)


def lamp():
    im = D.new(96, 74)
    # lamp base and arm seen from above, shade in the corner
    D.ellipse(im, (-30, -30, 50, 42), fill="olive_d", outline="black")
    D.ellipse(im, (-20, -22, 40, 32), fill="olive")
    D.ellipse(im, (-10, -14, 22, 16), fill="mustard_l")
    D.line(im, [(30, 30), (70, 56)], "ink", width=3)
    D.ellipse(im, (62, 48, 82, 66), fill="ink2", outline="black")
    D.ellipse(im, (66, 52, 76, 60), fill="grey")
    return D.shadow(im, (3, 3), 80)


def desk_mat():
    w, h = DESK_MAT
    im = D.grain(w, h, "green_mat", "mat", amount=4, streak=3)
    D.rect(im, (0, 0, w, h), outline="leather_d")
    D.rect(im, (1, 1, w - 1, h - 1), outline="leather")
    D.rect(im, (0, 0, 22, h), fill="leather")
    D.rect(im, (w - 22, 0, w, h), fill="leather")
    D.line(im, [(22, 0), (22, h)], "leather_d")
    D.line(im, [(w - 23, 0), (w - 23, h)], "leather_d")
    D.speckle(im, (24, 2, w - 24, h - 2), ["green_mat_l", "olive_d"], 0.02, "mat_sp")
    return im


def letter_tray(full):
    w, h = TRAY
    im = D.new(w, h)
    D.rect(im, (0, 0, w, h), fill="wood_d")
    D.rect(im, (3, 0, w - 3, h - 3), fill="wood_dd")
    if full:
        for k in range(4):
            sheet = D.paper(w - 16, h - 10, "trayp%d" % k, tone="paper_l", edge="paper_d")
            D.over(im, sheet, (8 + (k % 2) * 2 - 1, 2 + k))
    D.rect(im, (0, h - 12, w, h), fill="wood_l")
    D.line(im, [(0, h - 12), (w, h - 12)], "wood_h")
    D.rect(im, (w // 2 - 12, h - 9, w // 2 + 12, h - 4), fill="paper_w", outline="ink3")
    D.text(im, "dunmarraarticle", w // 2, h - 9 + 0, "DENIED", "red", center=True)
    return im


def handbook_closed():
    w, h = HANDBOOK_CLOSED
    im = D.new(w, h, "leather")
    D.rect(im, (0, 0, w, h), outline="leather_d")
    D.rect(im, (0, 0, 6, h), fill="leather_d")
    D.rect(im, (w - 3, 2, w - 1, h - 2), fill="paper_l")
    D.rect(im, (14, 12, w - 8, 26), fill="mustard", outline="ink3")
    D.text(im, "dunmarraarticle", (14 + w - 8) // 2, 17, "HANDBOOK", "ink", center=True)
    return im


def opinion_corner():
    w, h = 140, 50
    im = D.paper(w, h, "op_corner", tone="paper_l", edge="ink3")
    D.text(im, "dunmarraarticle", 6, 19, "REB", "ink2")
    D.text(im, "dunmarraarticle", 6, 34, "LOY", "ink2")
    D.rect(im, (22, 16, 104, 31), outline=(200, 194, 170))
    D.rect(im, (22, 31, 104, 46), outline=(200, 194, 170))
    return D.shadow(im, (0, 2), 70)


def send_to_print():
    # The button rests with its right 30 px past the window's edge: the word sits whole in the
    # w - 30 px that show.
    w, h = 80, 30
    im = D.new(w, h)
    D.rect(im, (0, 0, w, h), fill="red", outline="ink")
    D.rect(im, (2, 2, w - 2, h - 2), outline="red_l")
    D.text(im, "qd08weeksleft", (w - 30) // 2, 6, "PRINT", "paper_w", center=True)
    return im


def message_card(msg, w=220, h=84):
    im = D.paper(w, h, "msg" + msg, tone="paper_l", edge="ink3")
    D.rect(im, (0, 0, w, 14), fill="ink2")
    D.text(im, "pagenumber", w // 2, 3, "NOTICE", "paper_l", center=True)
    y = 24
    for ln in D.wrap("dunmarra_2", msg, w - 20):
        D.text(im, "dunmarra_2", w // 2, y, ln, "ink", center=True)
        y += 15
    D.text(im, "pagenumber", w // 2, h - 12, "(click to close)", "ink3", center=True)
    return D.shadow(im, (3, 3), 90)


def logo():
    w, h = 320, 84
    im = D.paper(w, h, "logo", tone="paper_l", edge="ink")
    D.rect(im, (4, 4, w - 4, h - 4), outline="ink")
    D.text(im, "pagenumber", w // 2, 9, "ESTABLISHED 1921  -  EVERY MORNING", "ink2", center=True)
    D.text(im, "Qordo26week", w // 2, 14, "OSTREVEL", "ink", center=True)
    return D.shadow(im, (4, 4), 100)


def article_sheet():
    w, h = ARTICLE_SHEET
    im = D.paper(w, h, "article_sheet", tone="paper_l", edge="ink3")
    # faint guides under the 15-px text rows, which start below the headline strip
    for y in range(10 + HEADLINE_STRIP[1] + 5, h // 2 - 10, 15):
        D.line(im, [(12, y + 13), (w - 13, y + 13)], (222, 219, 204))
    D.text(im, "dunmarraarticle", w - 50, h // 2 - 8, "DESK COPY", "grey2")
    return im


def headline_strip(hover):
    w, h = HEADLINE_STRIP
    im = D.new(w, h, "paper_w" if hover else "paper")
    D.rect(im, (0, 0, w, h), outline="ink3" if hover else "paper_d")
    if hover:
        D.rect(im, (1, h - 2, w - 1, h - 1), fill="mustard")
    return im


def red_line():
    im = D.new(1, 2, "red")
    return im


def folder(kind):
    if kind == "front":
        w, h = 180, 120
        im = D.new(w, h, "mustard")
        D.rect(im, (0, 0, w, h), outline="rust")
        D.line(im, [(0, 1), (w, 1)], "mustard_l")
        D.rect(im, (14, 14, 110, 30), fill="paper_l", outline="ink3")
        D.text(im, "pagenumber", 18, 17, "ARTICLES - WEEK", "ink")
        D.speckle(im, (2, 2, w - 2, h - 2), ["mustard_l", D.mix("mustard", "rust", 0.3)], 0.03, "folder_f")
        return im
    if kind == "back":
        w, h = 180, 130
        im = D.new(w, h)
        D.rect(im, (0, 10, w, h), fill=D.mix("mustard", "rust", 0.35), outline="rust")
        D.rect(im, (8, 0, 60, 12), fill=D.mix("mustard", "rust", 0.35), outline="rust")
        return im
    w, h = 120, 50  # the closed tab peeking from the bottom-left
    im = D.new(w, h)
    D.rect(im, (0, 8, w, h), fill="mustard", outline="rust")
    D.rect(im, (6, 0, 70, 10), fill="mustard", outline="rust")
    D.text(im, "pagenumber", 10, 1, "ARTICLES", "ink")
    D.rect(im, (4, 14, w - 8, 18), fill="paper_l")
    D.rect(im, (6, 18, w - 12, 22), fill="paper")
    return im


def article_paper():
    w, h = 160, 60
    im = D.paper(w, h, "article_paper", tone="paper_l", edge="ink3")
    # the top holds the article's first line as a label; the rest is print
    D.fake_lines(im, (8, 40, w - 8, h - 4), (214, 208, 190), "ap_l", step=4)
    return im


def staff_closed():
    w, h = 140, 130
    im = D.new(w, h)
    colors = ["teal", "olive", "rust", "mustard"]
    for k in range(4):
        D.rect(im, (k * 3, 10 + k * 6, w - 12 + k * 3, h), fill=colors[k], outline="ink2")
        D.rect(im, (20 + k * 26, 2 + k * 6, 44 + k * 26, 14 + k * 6), fill=colors[k], outline="ink2")
    D.text(im, "pagenumber", 14, 22, "STAFF", "paper_l")
    return im


def staff_book():
    w, h = 230, 250
    im = D.new(w, h, "teal_d")
    D.rect(im, (0, 0, w, h), outline="black")
    page = D.paper(w - 8, h - 8, "staff_page", tone="paper_l", edge="paper_d", lines=11, line_color=(214, 208, 190), margin=4)
    D.over(im, page, (4, 4))
    D.rect(im, (20, 61, 86, 147), outline="ink3")  # the portrait's mount
    # The notes' first row reaches up to y 26: the header and its rule stay above it.
    D.text(im, "pagenumber", 92, 7, "NOTES", "ink3")
    D.line(im, [(92, 19), (166, 19)], "ink3")  # stops short of the ribbon
    # Each gauge's name whole, on the free line above the gauge (x 60, y 182 + 25 k, 10 high):
    # beside it, at the page's left, there is room for five letters only.
    for k, label in enumerate(["HAPPINESS", "ALIGNMENT", "SUSPICION"]):
        D.text(im, "pagenumber", 60, 171 + 25 * k, label, "ink2")
    # The ribbon marker hangs over the notes' column: it ends above their first row (y 26).
    D.rect(im, (170, 6, 190, 23), fill="red")
    return im


PORTRAIT = (60, 80)


def portrait(who):
    from .people import LOOKS, face
    w, h = PORTRAIT
    im = D.new(w, h, "grey2")
    D.rect(im, (0, 0, w, h), outline="ink2")
    bust = face(LOOKS[who], big=True)
    D.over(im, bust, ((w - bust.width) // 2, h - bust.height))
    D.rect(im, (0, 0, w, h), outline="ink2")
    return im


def staff_folder(kind):
    w = 150
    if kind == "front":
        h = 110
        im = D.new(w, h)
        D.rect(im, (0, 8, w, h), fill="olive", outline="olive_d")
        D.rect(im, (26, 0, 90, 22), fill="olive", outline="olive_d")
        D.rect(im, (27, 8, 89, 22), fill="olive")
        D.speckle(im, (1, 9, w - 1, h - 1), ["olive_l", "olive_d"], 0.02, "sfolder")
        D.rect(im, (10, 40, w - 10, 60), fill="paper_l", outline="ink3")
        D.text(im, "dunmarraarticle", 14, 47, "PERSONNEL - CONFIDENTIAL", "ink2")
        return im
    h = 56
    im = D.new(w, h)
    D.rect(im, (0, 0, w, h), fill="olive_d", outline="black")
    return im


def prompts(a):
    a.add("refuse_prompt", P.prompt(147, 80, "refuse", "I will not put my name under this. Force me, or let it go."))
    a.add("force", P.prompt_button("FORCE", w=40))
    a.add("give_in", P.prompt_button("GIVE IN", w=44))
    a.add("no_content_prompt/no_content_prompt", P.prompt(168, 66, "nocontent", "There is nothing left of this article to print."))
    a.add("no_content_prompt/OK", P.prompt_button("OK", w=30))
    a.add("not_every_employee_prompt/not_every_employee_prompt",
          P.prompt(204, 106, "notevery", "Not every journalist has an article to work on. Send to print anyway?"))
    a.add("not_every_employee_prompt/no", P.prompt_button("NO", w=34))
    a.add("not_every_employee_prompt/yes", P.prompt_button("YES", w=34))
    a.add("layout_paper_not_full/layout_paper_not_full",
          P.prompt(165, 78, "notfull", "The paper has empty space. Print it like this?"))


def envelope(kind):
    if kind == "back":
        w, h = 214, 112
        im = D.new(w, h, D.mix("paper_d", "rust", 0.15))
        D.rect(im, (0, 0, w, h), outline="ink3")
        D.poly(im, [(0, 0), (w // 2, 40), (w - 1, 0)], fill=D.mix("paper_d", "rust", 0.25), outline="ink3")
        return im
    w, h = 214, 72
    tone = "paper" if kind == "front" else (226, 222, 210)
    im = D.new(w, h, tone)
    D.rect(im, (0, 0, w, h), outline="ink3")
    D.poly(im, [(0, h - 1), (w // 2, 22), (w - 1, h - 1)], outline="paper_d")
    if kind == "front_loyalist":
        D.rect(im, (0, 0, w, 6), fill="red")
        D.ellipse(im, (w - 34, 14, w - 12, 36), outline="red")
        D.text(im, "pagenumber", 12, 12, "OFFICIAL - MINISTRY OF CULTURE", "red")
    else:
        D.rect(im, (w - 28, 8, w - 10, 30), fill="rust", outline="ink3")
        D.text(im, "pagenumber", 12, 12, "The Editor, Ostrevel", "ink2")
    return im


def poster(name):
    slogan, colour = POSTERS[name]
    w, h = 170, 236
    im = D.new(w, h, colour)
    D.rect(im, (0, 0, w, h), outline="ink")
    D.rect(im, (8, 8, w - 8, h - 60), fill="paper_l")
    r = rng("poster" + name)
    # a heroic figure cut out of the paper
    cx = w // 2 + r.randrange(-10, 10)
    D.ellipse(im, (cx - 14, 30, cx + 14, 60), fill=colour)
    D.poly(im, [(cx - 30, h - 62), (cx - 22, 64), (cx + 22, 64), (cx + 30, h - 62)], fill=colour)
    D.poly(im, [(cx + 18, 70), (cx + 54, 30), (cx + 60, 36), (cx + 26, 80)], fill=colour)
    for k in range(5):
        D.line(im, [(w // 2, h - 60), (k * w // 4, 8)], D.mix("paper_l", colour, 0.15))
    y = h - 54
    for ln in slogan.split("\n"):
        D.text(im, "dunmarraheadline", w // 2, y, ln, "paper_w", center=True)
        y += 16
    return im


def handbook_page(n):
    w, h = HANDBOOK_OPEN
    im = D.new(w, h, "leather")
    D.rect(im, (0, 0, w, h), outline="leather_d")
    left = D.paper(w // 2 - 6, h - 8, "hb_l%d" % n, tone="paper_l", edge="paper_d")
    right = D.paper(w // 2 - 6, h - 8, "hb_r%d" % n, tone="paper_l", edge="paper_d")
    D.over(im, left, (6, 4))
    D.over(im, right, (w // 2, 4))
    D.line(im, [(w // 2 - 1, 4), (w // 2 - 1, h - 5)], "ink3")
    pages = {
        1: ("THE EDITOR'S HANDBOOK",
            "Read every article. Strike lines that anger the Ministry; keep lines that tell the truth.",
            "ON HEADLINES",
            "Each article has two headlines. Click the headline to choose the other one."),
        2: ("ON JOURNALISTS",
            "Hand each article to a journalist. Watch their mood: a proud writer may refuse.",
            "ON LETTERS",
            "Letters arrive every week. Read them; the city is watching you too."),
        3: ("ON THE PAPER",
            "Lay out the front page and send it to the districts. What sells is not always what is safe.",
            "ON THE BILL",
            "In six weeks the Public Culture Bill comes into force. Choose your side before then."),
    }[n]
    for col, (head, body) in enumerate([(pages[0], pages[1]), (pages[2], pages[3])]):
        x0 = 14 if col == 0 else w // 2 + 8
        D.text(im, "pagenumber", x0, 14, head, "red")
        y = 28
        for ln in D.wrap("pagenumber", body, w // 2 - 26):
            D.text(im, "pagenumber", x0, y, ln, "ink")
            y += 10
        D.fake_lines(im, (x0, y + 8, x0 + w // 2 - 28, h - 24), (214, 208, 190), "hbf%d%d" % (n, col), step=5)
    D.text(im, "pagenumber", 20, h - 16, str(2 * n - 1), "ink3")
    D.text(im, "pagenumber", w - 26, h - 16, str(2 * n), "ink3")
    # page-turn marks in both top corners (20 x 17 hot spots)
    D.poly(im, [(w - 20, 4), (w - 5, 4), (w - 5, 19)], fill="paper_d", outline="ink3")
    D.poly(im, [(19, 4), (5, 4), (5, 19)], fill="paper_d", outline="ink3")
    return im


# Each hint's pointer is laid over it by the screens; the box (x0, y0, x1, y1) is where that hand
# moves over the note as it bobs, in the note's pixels, counted from the right edge where the
# number is negative (a hand placed from the note's width). The lettering keeps out of it.
HAND, HAND_DOWN, BOB = (16, 12), (12, 16), 7
_LEFT_AT = lambda x, y: (x - BOB, y, x + HAND[0], y + HAND[1])          # noqa: E731
_MIRRORED_AT = lambda x, y: (x - HAND[0] - BOB, y, x, y + HAND[1])     # noqa: E731
_DOWN_AT = lambda x, y: (x, y - BOB, x + HAND_DOWN[0], y + HAND_DOWN[1])  # noqa: E731

TUTORIALS = {
    "tutorial_turn_page": ("Click the corner to turn the page.", 110, 30, _LEFT_AT(-27, 21)),
    "tutorial_popularity": ("How much each district likes our paper.", 100, 30, _DOWN_AT(8, 9)),
    "tutorial_opinion": ("What each district thinks of the regime.", 100, 30, _DOWN_AT(-20, 9)),
    "tutorial_sales": ("Papers sold in each district last week.", 100, 30, _MIRRORED_AT(-8, 9)),
    "tutorial_container": ("Each row is one district of the city.", 100, 30, _MIRRORED_AT(-8, 16)),
    "tutorial_light_bar": ("Light bar: papers we delivered.", 100, 30, _MIRRORED_AT(-8, 16)),
    "tutorial_red_bar": ("Red bar: papers people bought.", 100, 30, _MIRRORED_AT(-8, 16)),
    "tutorial_articles": ("Drag an article onto the paper.", 100, 30, _LEFT_AT(15, 18)),
    "tutorial_slider": ("Slide to choose how many papers go here.", 110, 30, None),
    "tutorial_layout_put_in_article": ("Drop articles here to fill the page.", 120, 24, None),
    "tutorial_layout_turn_page": ("Turn the page here.", 90, 24, _MIRRORED_AT(-4, 4)),
    "tutorial_layout_turn_page_back": ("Click the edge to go back.", 90, 24, _LEFT_AT(10, 10)),
    "tutorial_districts": ("Send papers to the districts.", 100, 30, _MIRRORED_AT(-4, 18)),
    "tutorial_distribution_button": ("Done? Choose where papers go.", 100, 30, _LEFT_AT(10, 8)),
    # its hand stands 30 px above the note's foot, which the lettering leaves at 52
    "tutorial_paper_orientation": ("What this edition is about, district by district.", 110, 52,
                                   _DOWN_AT(12, 52 - 30)),
}


def tutorials(a):
    for name, (msg, w, h, hand) in TUTORIALS.items():
        a.add("tutorials/" + name, P.sticky(w, h, msg, name, hand))
    a.add("tutorials/tutorial_pointer", P.hand("left"))
    a.add("tutorials/tutorial_pointer_down", P.hand("down"))


def distribution(a):
    bg = D.wood(W, H, "dist_bg", base="wood_d", planks=3)
    D.over(bg, D.vignette(W, H, strength=120, inner=0.5))
    a.add("distribution_background", bg)
    a.add("map_small", city_map(140, 120, small=True))
    # Each label sits in the part of its button the screens leave in view: the distribution
    # button hides its left 45 px past the window's edge, the layout button its right 18 px; the
    # layout button's top stays under the last district row on a 16:9 window (the row reaches
    # 245 of 270, the button rises from 225), so its label lies in its lowest third.
    for name, label, w, h, shown, label_y in (("distribution_button", "DISTRIBUTE", 120, 40, (45, 120), 8),
                                              ("send_to_stores", "TO THE STORES", 100, 44, (0, 100), 8),
                                              ("layout_button", "LAYOUT", 76, 40, (0, 58), 24)):
        im = D.new(w, h, "olive" if name != "send_to_stores" else "rust")
        D.rect(im, (0, 0, w, h), outline="ink")
        D.rect(im, (2, 2, w - 2, h - 2), outline="olive_l" if name != "send_to_stores" else "rust_l")
        D.text(im, "pagenumber", (shown[0] + shown[1]) // 2, label_y, label, "paper_w", center=True)
        a.add(name, im)
    # sales board
    # The last row's gauges reach 43 + 10 px below its top (28 + 61 * 3): the board's foot,
    # which rests on the window's bottom, stays below them.
    sw, sh = 320, 270
    board = D.new(sw, sh, "wood_dd")
    D.rect(board, (0, 0, sw, sh), outline="black")
    D.rect(board, (4, 4, sw - 4, sh - 4), fill="teal_d", outline="wood")
    D.text(board, "qd08weeksleft", sw // 2, 6, "LAST WEEK'S SALES", "cream", center=True)
    # The rows are the districts in the game's order. Each row's bars are drawn under the board
    # (the board is their parent), so the board leaves a clear window where each row lies.
    for i, name in enumerate(["NORTH", "WEST", "EAST", "SOUTH"]):
        y = 28 + 61 * i
        D.text(board, "pagenumber", 12, y + 2, name, "cream")
        D.line(board, [(8, y + 58), (sw - 8, y + 58)], "teal")
        board.paste((0, 0, 0, 0), (89, y, 89 + 210, y + 14))
    a.add("sales_bg", board)
    bw = 210
    a.add("non_distributed_bar", bar_block(bw, 14, "grey2", "grey"))
    a.add("distributed_bar", bar_block(bw, 14, "paper_l", "paper_d"))
    a.add("sold_bar", bar_block(bw, 14, "red_l", "red"))
    edge = D.new(2, 14, "ink")
    a.add("bar_edge", edge)
    for name, c in (("sold", "red"), ("distributed", "paper_l")):
        im = D.new(10, 12)
        D.rect(im, (4, 0, 5, 12), fill="ink")
        D.poly(im, [(5, 0), (10, 2), (5, 5)] if name == "distributed" else [(5, 7), (10, 9), (5, 12)], fill=c)
        a.add(name, im)
    # district panels
    for d, emblem in (("north", "house"), ("west", "tram"), ("east", "chimney"), ("south", "anchor")):
        a.add(d + "_icon", district_icon(d, emblem))
    cont = D.new(238, 54, "paper")
    D.rect(cont, (0, 0, 238, 54), outline="ink3")
    D.line(cont, [(0, 40), (237, 40)], "paper_d")
    a.add("district_container", cont)
    knob = D.new(8, 14, "light")
    D.rect(knob, (0, 0, 8, 14), outline=(90, 90, 90))
    D.line(knob, [(2, 4), (5, 4)], (150, 150, 150))
    D.line(knob, [(2, 7), (5, 7)], (150, 150, 150))
    D.line(knob, [(2, 10), (5, 10)], (150, 150, 150))
    a.add("knob", knob)
    sheet = D.paper(210, 210, "infosheet", tone="paper_l", edge="ink3", lines=None)
    D.line(sheet, [(10, 30), (200, 30)], "ink2")
    for y, label in ((36, "POPULATION"), (63, "INDUSTRIES"), (99, "PREFERENCES"), (135, "BACKGROUND")):
        D.text(sheet, "dunmarraarticle", 16, y - 1, label, "ink3")
    a.add("infosheet", sheet)
    ptr = D.new(8, 14)
    D.poly(ptr, [(0, 7), (7, 0), (7, 13)], fill="paper_l", outline="ink3")
    a.add("infosheet_pointer", ptr)
    # article tray
    tw, th = 350, 100
    tray = D.wood(tw, th, "art_tray", base="wood_l")
    D.rect(tray, (0, 0, tw, th), outline="wood_dd")
    D.rect(tray, (tw - 13, 0, tw, th), fill="wood_d")
    D.rect(tray, (tw - 10, th // 2 - 12, tw - 4, th // 2 + 12), fill="mustard", outline="ink3")
    a.add("articles_container", tray)
    small = D.paper(60, 80, "article_small", tone="paper_l", edge="ink3")
    a.add("article_small", small)
    for who, c in (("anne", "rust"), ("frank", "teal"), ("phil", "olive"), ("julie", "mustard"), ("", "grey")):
        w = 40
        im = D.new(w, 14, c)
        D.rect(im, (0, 0, w, 14), outline="ink")
        D.text(im, "pagenumber", w // 2, 2, who.upper() or "?", "paper_w", center=True)
        a.add("name_tags/tag_" + who, im)
    orient = D.paper(150, 110, "orientation", tone="paper", edge="ink3")
    D.text(orient, "pagenumber", 6, 3, "THIS EDITION", "ink2")
    for x, lab in ((20, "N"), (54, "W"), (94, "E"), (128, "S")):
        D.line(orient, [(x - 4, 98), (x + 12, 98)], "ink3")
        D.text(orient, "pagenumber", x + 1, 99, lab, "ink2")
    a.add("orientation", orient)


def bar_block(w, h, light, dark):
    im = D.new(w, h, light)
    D.line(im, [(0, h - 1), (w - 1, h - 1)], dark)
    D.line(im, [(0, 0), (w - 1, 0)], D.mix(light, "white", 0.2))
    return im


def district_icon(d, emblem):
    im = D.new(56, 56, "paper_l")
    D.rect(im, (0, 0, 56, 56), outline="ink3")
    D.rect(im, (4, 4, 52, 40), fill={"north": "olive", "west": "teal", "east": "rust", "south": "teal_d"}[d])
    c = "paper_l"
    if emblem == "house":
        D.poly(im, [(16, 24), (28, 12), (40, 24)], fill=c)
        D.rect(im, (19, 24, 37, 36), fill=c)
    elif emblem == "tram":
        D.rect(im, (12, 18, 44, 32), fill=c)
        D.line(im, [(28, 8), (28, 18)], c)
        D.rect(im, (14, 20, 20, 25), fill="teal")
        D.rect(im, (24, 20, 30, 25), fill="teal")
        D.rect(im, (34, 20, 40, 25), fill="teal")
    elif emblem == "chimney":
        D.rect(im, (12, 22, 44, 36), fill=c)
        D.rect(im, (16, 10, 22, 22), fill=c)
        D.rect(im, (30, 14, 36, 22), fill=c)
        D.ellipse(im, (20, 4, 30, 10), fill="grey2")
    else:
        D.line(im, [(28, 10), (28, 34)], c, width=3)
        D.line(im, [(20, 16), (36, 16)], c, width=2)
        D.line(im, [(16, 28), (28, 35), (40, 28)], c, width=2)
    D.text(im, "pagenumber", 28, 43, d.upper(), "ink", center=True)
    return im


def city_map(w, h, small=False, tutorial=True):
    im = D.new(w, h, "paper")
    D.rect(im, (0, 0, w, h), outline="ink3")
    # river, districts and streets in faded print colours
    s = w / 280.0
    D.poly(im, [(0, int(150 * s)), (int(120 * s), int(135 * s)), (int(200 * s), int(180 * s)), (w, int(170 * s)),
                (w, int(190 * s)), (int(200 * s), int(198 * s)), (int(120 * s), int(152 * s)), (0, int(168 * s))],
           fill="teal_l")
    # north, west, east and south districts round the counters' spots (80, 70), (150, 110),
    # (232, 157) and (90, 177) of the full map
    zones = [((int(20 * s), int(20 * s), int(140 * s), int(100 * s)), "olive_l"),
             ((int(110 * s), int(90 * s), int(200 * s), int(132 * s)), "mustard_l"),
             ((int(196 * s), int(120 * s), int(270 * s), int(196 * s)), "rust_l"),
             ((int(30 * s), int(160 * s), int(170 * s), int(210 * s)), "teal_l")]
    for box, c in zones:
        D.rect(im, box, fill=D.mix("paper", c, 0.55), outline=D.mix("paper", c, 0.9))
    r = rng("map%d" % w)
    for _ in range(int(30 * s)):
        x, y = r.randrange(w), r.randrange(h)
        if r.random() < 0.5:
            D.line(im, [(x, y), (min(w - 1, x + r.randrange(10, 40)), y)], "paper_d")
        else:
            D.line(im, [(x, y), (x, min(h - 1, y + r.randrange(10, 40)))], "paper_d")
    if not small and tutorial:
        D.text(im, "pagenumber", 8, 4, "CITY OF DUNMARRA", "ink2")
    return im


def build():
    a = Atlas("desk", width=2048)
    P.add_shared(a)
    a.add("desk", desk_top())
    a.add("ashtray", ashtray())
    a.add("lamp", lamp())
    a.add("desk_mat", desk_mat())
    a.add("letter_tray_empty", letter_tray(False))
    a.add("letter_tray", letter_tray(True))
    a.add("handbook/handbook", handbook_closed())
    a.add("opinion_corner", opinion_corner())
    a.add("send_to_print", send_to_print())
    a.add("no_articles_in_paper", message_card("There are no articles in the paper."))
    a.add("logo", logo())
    a.add("article_picked_up", article_sheet())
    a.add("handbook_picked_up", handbook_page(1))
    a.add("headline_container", headline_strip(False))
    a.add("headline_container_hover", headline_strip(True))
    a.add("red_line", red_line())
    a.add("folder_front", folder("front"))
    a.add("folder_back", folder("back"))
    a.add("article_folder", folder("tab"))
    a.add("article", article_paper())
    a.add("employees_folders/employees_closed", staff_closed())
    a.add("employees_folders/employee_book", staff_book())
    for who in ("anne", "frank", "phil", "julie"):
        a.add("employees/%s_portrait" % who, portrait(who))
    a.add("employees_folders/employee_folder_front", staff_folder("front"))
    a.add("employees_folders/employee_folder_back", staff_folder("back"))
    prompts(a)
    lw, lh = LETTER_OPEN
    a.add("letters/letter_open", P.letter_sheet(lw, lh, "plain", "lo"))
    a.add("letters/loyalist_letter_open", P.letter_sheet(lw, lh, "loyalist", "llo"))
    a.add("letters/rebel_letter_open", P.letter_sheet(lw, lh, "rebel", "rlo"))
    a.add("letters/romival_letter_open", P.letter_sheet(lw, lh, "industry", "rilo"))
    a.add("letters/note_open", P.letter_sheet(NOTE_OPEN[0], NOTE_OPEN[1], "note", "no"))
    for name in POSTERS:
        a.add("letters/propaganda/" + name, poster(name))
    a.add("letters/back", envelope("back"))
    a.add("letters/front", envelope("front"))
    a.add("letters/front_loyalist", envelope("front_loyalist"))
    a.add("letter_unread", P.small_letter("unread", "lu"))
    a.add("letters/loyalist_letter", P.small_letter("loyalist", "ll"))
    a.add("letters/rebel_letter", P.small_letter("rebel", "rl"))
    a.add("letters/industry_letter", P.small_letter("industry", "il"))
    a.add("letters/propaganda", P.small_letter("propaganda", "pl"))
    a.add("letters/note", P.small_letter("note", "nl"))
    for n in (1, 2, 3):
        a.add("handbook/page_%d" % n, handbook_page(n))
    tutorials(a)
    distribution(a)
    # the tooltip box and the soft keypad (built by code no screen runs)
    tip = D.new(10, 12, "ink2")
    D.rect(tip, (0, 0, 10, 12), outline="ink")
    D.rect(tip, (1, 1, 9, 3), fill="ink3")
    a.add("tooltip", tip)
    pad = D.new(110, 70, "teal_d")
    D.rect(pad, (0, 0, 110, 70), outline="black")
    a.add("bg", pad)
    for k in range(1, 13):
        label = {10: "0", 11: "<", 12: "X"}.get(k, str(k))
        a.add(str(k), P.button(label, w=20, h=20))
    a.save()
    return a
