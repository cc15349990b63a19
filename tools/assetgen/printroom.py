"""The print atlas: the week-end opinion window and the distribution screen's pieces."""
from . import draw as D
from . import props as P
from .desk import city_map, message_card
from .packer import Atlas

W, H = 480, 270


def opinion():
    w, h = 240, 258
    im = D.paper(w, h, "opinion", tone="paper_l", edge="ink3")
    D.rect(im, (0, 0, w, 24), fill="ink2")
    D.text(im, "qd08weeksleft", w // 2, 4, "THE CITY THIS WEEK", "paper_l", center=True)
    D.text(im, "pagenumber", 12, 32, "What Dunmarra thinks after", "ink2")
    D.text(im, "pagenumber", 12, 42, "reading our paper.", "ink2")
    for y, label, c in ((92, "REBELS", "olive_d"), (202, "LOYALISTS", "red")):
        D.text(im, "dunmarraheadline", 12, y - 2, label, c)
        D.line(im, [(12, y + 16), (w - 12, y + 16)], "paper_d")
        D.rect(im, (68, y + 18, 210, y + 31), outline=(206, 200, 180))
    return D.shadow(im, (3, 3), 90)


def layout_backdrop():
    w, h = 170, 250
    im = D.wood(w, h, "layout_back", base="wood_d")
    D.rect(im, (0, 0, w, h), outline="wood_dd")
    D.text(im, "qd08weeksleft", w // 2, 10, "ARTICLES", "cream", center=True)
    return im


def miniature():
    im = D.paper(64, 90, "print_article", tone="paper_l", edge="ink3")
    D.rect(im, (4, 4, 60, 10), fill="ink2")
    D.fake_lines(im, (4, 14, 60, 86), "grey2", "print_mini", step=4)
    return im


def tab(label, active):
    w, h = 40, 70
    im = D.new(w, h, "paper_l" if active else "paper_d")
    D.rect(im, (0, 0, w, h), outline="ink3")
    D.text(im, "dunmarraarticle", w // 2, h // 2 - 3, label, "ink" if active else "ink3", center=True)
    return im


def district_panel(stats):
    w, h = 160, 262
    im = D.paper(w, h, "dob" + str(stats), tone="paper", edge="ink3")
    D.text(im, "pagenumber", 6, 3, "DISTRICTS", "ink2")
    if stats:
        for i, name in enumerate(["NORTH", "WEST", "EAST", "SOUTH"]):
            y = 14 + 43 * i
            D.text(im, "dunmarraarticle", 6, y + 4, name, "ink2")
            D.text(im, "dunmarraarticle", 6, y + 17, "POP", "ink3")
            D.text(im, "dunmarraarticle", 6, y + 30, "OPN", "ink3")
        D.text(im, "dunmarraarticle", w // 2, 226, "PAPERS IN STOCK", "ink2", center=True)
    else:
        im = D.new(w, h, "paper")
        D.rect(im, (0, 0, w, h), outline="ink3")
        for i in range(4):
            D.line(im, [(4, 14 + 43 * i + 42), (w - 5, 14 + 43 * i + 42)], "paper_d")
    return im


def build():
    a = Atlas("print", width=2048)
    P.add_shared(a)
    a.add("opinion", opinion())
    a.add("layout", layout_backdrop())
    a.add("article", miniature())
    btn = D.new(70, 50, "red")
    D.rect(btn, (0, 0, 70, 50), outline="ink")
    D.rect(btn, (2, 2, 68, 48), outline="red_l")
    D.text(btn, "qd08weeksleft", 25, 6, "PRINT", "paper_w", center=True)
    a.add("print", btn)
    bg = D.wood(W, H, "print_bg", base="wood_d", planks=4)
    D.over(bg, D.vignette(W, H, strength=110, inner=0.5))
    a.add("background", bg)
    for side in ("left", "right"):
        im = D.new(60, 270)
        D.rect(im, (0, 0, 60, 270), fill=(0, 0, 0, 0))
        x = 6 if side == "left" else 14
        D.rect(im, (x, 20, x + 40, 70), fill="paper_l", outline="ink3")  # a pinned notice
        D.rect(im, (x + 18, 18, x + 22, 22), fill="red")
        D.ellipse(im, (x, 200, x + 36, 236), fill="glass", outline="teal")  # an inkwell
        D.ellipse(im, (x + 10, 208, x + 26, 226), fill="ink")
        a.add("props_" + side, im)
    a.add("distribution_tab_inactive", tab("DISTRIB", False))
    a.add("distribution_tab_active", tab("DISTRIB", True))
    a.add("layout_tab_inactive", tab("LAYOUT", False))
    a.add("layout_tab_active", tab("LAYOUT", True))
    a.add("no_articles_in_paper", message_card("There are no articles in the paper."))
    a.add("no_distributed_papers", message_card("No papers were sent to any district."))
    a.add("zero_prints", message_card("You have no papers left to print."))
    a.add("district_opinion_bg", district_panel(False))
    a.add("district_opinion_stats", district_panel(True))
    hover = D.new(158, 42, (255, 244, 200, 90))
    D.rect(hover, (0, 0, 158, 42), outline="mustard")
    a.add("district_opinion_hover", hover)
    for name, w in (("papers_10000", 12), ("papers_1000", 10), ("papers_100", 8)):
        im = D.new(w, 3, "paper_l")
        D.line(im, [(0, 2), (w - 1, 2)], "ink3")
        if name == "papers_10000":
            D.px(im, w // 2, 1, "red")
        a.add(name, im)
    a.add("map", city_map(280, 220))
    a.add("map_no_tut", city_map(280, 220, tutorial=False))
    amt = D.new(40, 22, "paper_l")
    D.rect(amt, (0, 0, 40, 22), outline="ink3")
    D.line(amt, [(2, 9), (37, 9)], "paper_d")
    a.add("district_amount", amt)
    a.save()
    return a
