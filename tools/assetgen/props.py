"""Objects shared by the desk and the print screen: papers, buttons, prompts, notes, cursors."""
from PIL import Image

from . import draw as D
from .common import PAL, rng

LAYOUT_PAPER = (200, 260)
FAKE_TEXT_AT = (1, 1)      # the same rectangle in "desk" and "print"


def fake_text():
    return D.new(1, 2, "white")


def button(label, w=None, h=15, font="pagenumber"):
    """A light key with a dark rim: the game tints it, so it is drawn near white."""
    tw = D.measure(font, label)
    w = w or tw + 12
    im = D.new(w, h)
    D.rect(im, (0, 1, w, h), fill=(150, 150, 150))
    D.rect(im, (0, 0, w, h - 1), fill="light", outline=(120, 120, 120))
    D.px(im, 0, 0, (0, 0, 0, 0))
    D.px(im, w - 1, 0, (0, 0, 0, 0))
    D.text(im, font, w // 2, (h - 1 - D.fonts.get(font).line_height) // 2 + 1, label, (60, 60, 60), center=True)
    return im


def prompt_button(label, w=None, h=15, font="pagenumber"):
    """A prompt key: white lettering in a white frame on a clear ground. The prompt tints it
    ink-brown, and black while hovered, so it reads as print on the prompt's paper."""
    tw = D.measure(font, label)
    w = w or tw + 12
    im = D.new(w, h)
    D.rect(im, (0, 0, w, h), outline="white")
    D.rect(im, (1, 1, w - 1, h - 1), fill=(255, 255, 255, 40))
    for x in (0, w - 1):  # rounded corners
        for y in (0, h - 1):
            D.px(im, x, y, (0, 0, 0, 0))
    D.text(im, font, w // 2, (h - D.fonts.get(font).line_height) // 2 + 1, label, "white", center=True)
    return im


def prompt(w, h, tag, message, top=16):
    """A typed memo card with a message; the buttons are separate sprites on top of it."""
    im = D.paper(w, h, tag, tone="paper_l", edge="ink3")
    D.rect(im, (1, 1, w - 1, 13), fill="ink2")
    y = top + 2
    for ln in D.wrap("pagenumber", message, w - 20):
        D.text(im, "pagenumber", w // 2, y, ln, "ink", center=True)
        y += 10
    return D.shadow(im, (2, 2), 80)


def sticky(w, h, message, tag, keep_clear=None):
    """A mustard sticky note with hand-lettered advice (the tutorial callouts).

    `keep_clear` is the box (x0, y0, x1, y1) a pointer covers, x counted from the right edge
    where negative: lines that cross its rows are kept beside it, on the side with more room.
    """
    clear = None
    if keep_clear:
        x0, y0, x1, y1 = keep_clear
        if x0 < 0:
            x0, x1 = w + x0, w + x1
        clear = (x0, y0, x1, y1)
    lines, y = [], 5
    words = message.split(" ")
    while words:
        left, right = 4, w - 4
        if clear and y < clear[3] and y + 9 > clear[1]:
            if clear[0] - 2 - left >= right - (clear[2] + 2):
                right = clear[0] - 2
            else:
                left = clear[2] + 2
        line = words.pop(0)
        while words and D.measure("pagenumber", line + " " + words[0]) <= right - left:
            line += " " + words.pop(0)
        lines.append((left, y, line))
        y += 9
    h = max(h, y + 4)
    im = D.new(w, h)
    D.rect(im, (1, 1, w, h), fill=(0, 0, 0, 60))
    D.rect(im, (0, 0, w - 1, h - 1), fill="mustard_l", outline="mustard")
    D.rect(im, (0, 0, w - 1, 3), fill="mustard")
    for x, ly, ln in lines:
        D.text(im, "pagenumber", x, ly, ln, "ink")
    return im


def hand(direction="left"):
    """A pointing hand: black cuff, pale glove, finger towards `direction`."""
    im = D.new(16, 12)
    D.rect(im, (6, 2, 14, 11), fill="paper_w", outline="ink")
    D.rect(im, (0, 4, 8, 7), fill="paper_w", outline="ink")
    D.rect(im, (13, 2, 16, 11), fill="ink2")
    D.line(im, [(8, 6), (11, 6)], "ink3")
    D.line(im, [(8, 8), (11, 8)], "ink3")
    if direction == "down":
        im = im.rotate(90, expand=True)
    return im


def letter_sheet(w, h, kind, tag, small=False):
    if kind == "loyalist":
        im = D.paper(w, h, tag, tone="paper_w", edge="ink3")
        D.rect(im, (0, 0, w, 8 if small else 4), fill="red")
        if small:
            D.ellipse(im, (w - 16, h - 16, w - 4, h - 4), outline="red")
        else:
            # the text starts 10 px from the top: the letterhead goes to the foot
            D.rect(im, (0, h - 16, w, h), fill="red")
            D.text(im, "pagenumber", w // 2, h - 13, "MINISTRY OF CULTURE", "paper_w", center=True)
            D.ellipse(im, (w - 34, h - 46, w - 10, h - 22), outline="red")
            D.ellipse(im, (w - 31, h - 43, w - 13, h - 25), outline="red")
    elif kind == "rebel":
        im = D.paper(w, h, tag, tone="paper", edge="paper_d")
        r = rng(tag)
        for _ in range(6):  # torn and folded often
            x = r.randrange(w)
            D.line(im, [(x, 0), (x + r.randrange(-8, 8), h)], "paper_d")
        D.line(im, [(0, h // 3), (w, h // 3)], "paper_d")
        D.line(im, [(0, 2 * h // 3), (w, 2 * h // 3)], "paper_d")
        D.rect(im, (w - 22, 4, w - 6, 18), fill="olive_d")
        D.text(im, "pagenumber", w - 19, 6, "!", "paper")
    elif kind == "industry":
        im = D.paper(w, h, tag, tone="paper_l", edge="teal")
        D.rect(im, (0, 0, w, 8 if small else 4), fill="teal")
        if not small:
            D.rect(im, (0, h - 16, w, h), fill="teal")
            D.text(im, "pagenumber", w // 2, h - 13, "ROMIVAL INDUSTRIES", "paper_w", center=True)
    elif kind == "note":
        im = D.paper(w, h, tag, tone="mustard_l", edge="mustard")
        for y in range(30, h - 4, 12):  # rules under the handwriting, which starts 19 px down
            D.line(im, [(4, y), (w - 5, y)], "mustard")
    else:
        im = D.paper(w, h, tag, tone="paper_l", edge="paper_d", lines=12, line_color=(206, 200, 180), margin=10)
    return im


def small_letter(kind, tag):
    w, h = 40, 52
    if kind == "note":
        w, h = 34, 34
    im = letter_sheet(w, h, kind, tag + "s", small=True)
    if kind in ("plain", "unread"):
        D.poly(im, [(0, 0), (w // 2, h // 3), (w - 1, 0)], outline="paper_d")
        D.rect(im, (w - 12, 4, w - 4, 14), fill="rust")
    elif kind == "propaganda":
        im = D.new(w, h, "red")
        D.rect(im, (0, 0, w, h), outline="ink")
        D.poly(im, [(w // 2, 8), (w - 8, h - 16), (8, h - 16)], fill="paper_l")
        D.rect(im, (6, h - 12, w - 6, h - 8), fill="paper_l")
    return D.shadow(im, (1, 1), 70)


def cursor_picture(kind):
    """Small pictures of what is being dragged."""
    if kind == "article":
        im = D.paper(30, 40, "cur_a", tone="paper_l", edge="ink3")
        D.rect(im, (4, 4, 26, 8), fill="ink2")
        D.fake_lines(im, (4, 11, 26, 37), "grey2", "cur_al", step=3)
    elif kind == "handbook":
        im = D.new(36, 28, "leather")
        D.rect(im, (0, 0, 36, 28), outline="leather_d")
        D.rect(im, (3, 0, 5, 28), fill="leather_d")
        D.rect(im, (12, 9, 30, 14), fill="mustard")
    elif kind == "checkbook":
        im = D.new(40, 20, "olive")
        D.rect(im, (0, 0, 40, 20), outline="olive_d")
        D.rect(im, (4, 4, 36, 8), fill="paper_l")
    elif kind == "report":
        im = D.paper(30, 40, "cur_r", tone="paper", edge="ink3")
        D.rect(im, (0, 0, 30, 8), fill="teal")
        D.fake_lines(im, (4, 11, 26, 37), "grey2", "cur_rl", step=3)
    elif kind == "employees":
        im = D.new(36, 30, "teal")
        D.rect(im, (0, 0, 36, 30), outline="teal_d")
        D.rect(im, (8, 8, 28, 20), fill="paper_l")
    elif kind == "note":
        im = letter_sheet(28, 28, "note", "cur_n")
    elif kind == "propaganda":
        im = small_letter("propaganda", "cur_p")
    else:
        im = small_letter({"letter": "plain", "loyalist_letter": "loyalist", "rebel_letter": "rebel",
                           "industry_letter": "industry"}[kind], "cur_" + kind)
    im = im.rotate(-8, expand=True, resample=Image.NEAREST)
    return D.shadow(im, (3, 3), 70)


CURSORS = ["article", "handbook", "checkbook", "report", "employees", "letter", "loyalist_letter",
           "rebel_letter", "propaganda", "industry_letter", "note"]


def add_cursors(atlas):
    for kind in CURSORS:
        atlas.add(kind + "_cursor", cursor_picture(kind))


def layout_paper(page):
    """The front page being laid out: masthead on page one, plain columns after."""
    w, h = LAYOUT_PAPER
    im = D.paper(w, h, "layout_p%d" % page, tone="paper_l", edge="ink3")
    if page == 1:
        D.line(im, [(8, 8), (w - 9, 8)], "ink")
        D.text(im, "dunmarraheadline", w // 2, 12, "DUNMARRA OSTREVEL", "ink", center=True)
        D.line(im, [(8, 31), (w - 9, 31)], "ink")
        D.line(im, [(8, 33), (w - 9, 33)], "ink2")
        D.text(im, "pagenumber", 10, 38, "Morning edition", "ink2")
        D.text(im, "pagenumber", w - 10 - D.measure("pagenumber", "20 ore"), 38, "20 ore", "ink2")
        D.line(im, [(8, 60), (w - 9, 60)], "grey2")
        D.rect(im, (10, 67, w - 7, h - 23), outline=(214, 208, 190))
    else:
        D.rect(im, (18, 21, w - 5, h - 23), outline=(214, 208, 190))
        D.text(im, "pagenumber", 10, 6, "DUNMARRA OSTREVEL", "ink3")
    # the corner to turn forward, the edge to turn back
    D.poly(im, [(w - 15, 0), (w - 1, 0), (w - 1, 14)], fill="paper_d")
    D.line(im, [(w - 15, 0), (w - 1, 14)], "ink3")
    return D.shadow(im, (3, 3), 70)


def add_shared(atlas):
    """What the desk and the print screen both hand to the layout paper and the cursor: the
    text bar (one rectangle in both atlases), the two layout pages and the drag pictures."""
    atlas.add("fake_text", fake_text(), at=FAKE_TEXT_AT)
    atlas.add("layout_paper_picked_up_p1", layout_paper(1))
    atlas.add("layout_paper_picked_up_p2", layout_paper(2))
    add_cursors(atlas)
