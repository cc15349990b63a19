"""Hit outlines traced from the pictures they belong to (frame pixels, y down)."""
import json
import os

from PIL import Image

from .common import PACKS, POLYGONS, write_text

TRACED = {
    "mailbox": ("desk", "letter_tray_empty"),
    "handbook": ("desk", "handbook/handbook"),
    "article_picked_up": ("desk", "article_picked_up"),
    "handbook_picked_up": ("desk", "handbook_picked_up"),
    "layout_paper_picked_up": ("print", "layout_paper_picked_up_p1"),
}
# Read by nobody, loaded all the same: a small square is enough.
PLACEHOLDERS = ["checkbook", "checkbook_picked_up", "desk_mat", "folder_deny", "folder_print", "paper_1",
                "paper_2", "paper_3", "reading_paper", "report_book", "layout_paper"]


def frame_image(atlas, name):
    with open(os.path.join(PACKS, atlas + ".json")) as fh:
        doc = json.load(fh)
    sheet = Image.open(os.path.join(PACKS, atlas + ".png")).convert("RGBA")
    r = next(f["frame"] for f in doc["frames"] if f["filename"] == name + ".png")
    return sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))


def convex_hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def trace(image, threshold=128):
    """The convex outline of the picture's solid pixels (drop shadows are left out)."""
    alpha = image.split()[3]
    w, h = image.size
    corners = []
    for y in range(h):
        row = [x for x in range(w) if alpha.getpixel((x, y)) >= threshold]
        if row:
            corners += [(row[0], y), (row[0], y + 1), (row[-1] + 1, y), (row[-1] + 1, y + 1)]
    return convex_hull(corners)


def dump(points):
    return "[" + ",".join('{"x":%d,"y":%d}' % p for p in points) + "]\n"


def build():
    for name, (atlas, frame) in TRACED.items():
        write_text(os.path.join(POLYGONS, name + ".txt"), dump(trace(frame_image(atlas, frame))))
    for name in PLACEHOLDERS:
        write_text(os.path.join(POLYGONS, name + ".txt"), dump([(0, 0), (10, 0), (10, 10), (0, 10)]))
    for name in ("journalist_folders", "desk"):
        write_text(os.path.join(POLYGONS, name + ".json"), "{}\n")
