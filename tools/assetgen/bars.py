"""Fill bars and sliders: three pieces each (caps and a horizontally uniform middle)."""
from . import draw as D
from .packer import Atlas

TEX_W = 64


def _piece(w, h, fill, rim, cap=None):
    im = D.new(w, h, fill)
    D.line(im, [(0, 0), (w - 1, 0)], rim)
    D.line(im, [(0, h - 1), (w - 1, h - 1)], rim)
    D.line(im, [(0, 1), (w - 1, 1)], D.mix(fill, "white", 0.35))
    if cap == "left":
        D.line(im, [(0, 0), (0, h - 1)], rim)
    elif cap == "right":
        D.line(im, [(w - 1, 0), (w - 1, h - 1)], rim)
    return im


def horizontal(name, h, fill, rim, repeat=False, cap_w=2, end_w=None):
    a = Atlas(name, padding=2, extrude=True, width=TEX_W)
    end_w = end_w or cap_w
    if repeat:
        # the middle tiles across the whole texture row, so it owns that row alone
        a.add("mid", _piece(TEX_W, h, fill, rim), at=(0, 0))
    else:
        a.add("mid", _piece(16, h, fill, rim))
    a.add("start", _piece(cap_w, h, fill, rim, cap="left"))
    a.add("end", _piece(end_w, h, fill, rim, cap="right"))
    a.save()


def bracket():
    a = Atlas("bar_large_bracket", padding=2, extrude=True, width=TEX_W)
    c = "ink2"
    start = D.new(2, 5)
    D.rect(start, (0, 0, 1, 5), fill=c)
    D.rect(start, (0, 4, 2, 5), fill=c)
    mid = D.new(8, 5)
    D.rect(mid, (0, 4, 8, 5), fill=c)
    end = D.new(2, 5)
    D.rect(end, (1, 0, 2, 5), fill=c)
    D.rect(end, (0, 4, 2, 5), fill=c)
    a.add("start", start)
    a.add("mid", mid)
    a.add("end", end)
    a.save()


def vertical():
    a = Atlas("bar_article_type", padding=2, extrude=True, width=TEX_W)
    fill, rim = "light", (150, 150, 150)
    start = D.new(10, 2, fill)
    D.line(start, [(0, 1), (9, 1)], rim)
    D.line(start, [(0, 0), (0, 1)], rim)
    D.line(start, [(9, 0), (9, 1)], rim)
    mid = D.new(10, 8, fill)
    D.line(mid, [(0, 0), (0, 7)], rim)
    D.line(mid, [(9, 0), (9, 7)], rim)
    D.line(mid, [(1, 0), (1, 7)], "white")
    end = D.new(10, 2, fill)
    D.line(end, [(0, 0), (9, 0)], rim)
    D.line(end, [(0, 0), (0, 1)], rim)
    D.line(end, [(9, 0), (9, 1)], rim)
    a.add("bar_start", start)
    a.add("bar_mid", mid)
    a.add("bar_end", end)
    a.save()


def build():
    # light pieces: the game tints several bars, the rim keeps them readable untinted
    horizontal("bar_small_normal", 10, "paper_l", "ink3")
    horizontal("bar_small_gained", 10, "olive_l", "olive_d", repeat=True)
    horizontal("bar_small_lost", 10, "red_l", "red", repeat=True)
    horizontal("bar_large_normal", 9, "paper_l", "ink3")
    horizontal("bar_large_gained", 9, "olive_l", "olive_d")
    horizontal("bar_large_lost", 9, "red_l", "red")
    bracket()
    vertical()
    horizontal("slider_district", 8, "grey2", "ink3", cap_w=3, end_w=8)
    horizontal("slider_district_cap", 8, "ink3", "ink2", repeat=True, cap_w=2)
