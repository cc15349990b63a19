"""Paths, the palette and deterministic file writers shared by every generator."""
import json
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# OSTREVEL_ASSETS_OUT writes everything to another folder (the content test compares the two).
ASSETS = os.environ.get("OSTREVEL_ASSETS_OUT") or os.path.join(ROOT, "assets")
PACKS = os.path.join(ASSETS, "textures", "packs")
FONTS = os.path.join(ASSETS, "fonts")
SOUNDS = os.path.join(ASSETS, "sounds")
MUSIC = os.path.join(ASSETS, "music")
POLYGONS = os.path.join(ASSETS, "polygons")
BUILTIN = os.path.join(ASSETS, "builtin")

DESIGN_W, DESIGN_H = 480, 270

# A muted 1970s palette: brown inks, yellowed papers, oiled wood, olive, mustard and rust.
PAL = {
    "black": (20, 17, 12),
    "ink": (25, 22, 15),
    "ink2": (66, 63, 51),
    "ink3": (112, 106, 82),
    "grey": (143, 139, 117),
    "grey2": (163, 157, 136),
    "paper_d": (188, 180, 152),
    "paper": (214, 208, 186),
    "paper_l": (228, 226, 213),
    "paper_w": (240, 236, 222),
    "cream": (203, 200, 188),
    "wood_dd": (52, 33, 22),
    "wood_d": (74, 48, 32),
    "wood": (104, 70, 44),
    "wood_l": (132, 92, 58),
    "wood_h": (156, 114, 74),
    "olive_d": (58, 64, 40),
    "olive": (92, 100, 62),
    "olive_l": (128, 134, 88),
    "mustard": (190, 148, 62),
    "mustard_l": (216, 182, 100),
    "rust": (160, 84, 46),
    "rust_l": (190, 112, 70),
    "red": (150, 38, 30),
    "red_l": (186, 62, 48),
    "teal_d": (44, 60, 64),
    "teal": (70, 92, 96),
    "teal_l": (104, 128, 128),
    "skin": (214, 170, 132),
    "skin_d": (178, 128, 94),
    "skin2": (170, 118, 82),
    "skin2_d": (136, 88, 60),
    "white": (255, 255, 255),
    "light": (236, 234, 228),
    "glass": (170, 186, 180),
    "leather": (98, 54, 38),
    "leather_d": (70, 36, 26),
    "green_mat": (52, 74, 58),
    "green_mat_l": (70, 96, 74),
    "night": (28, 30, 40),
    "night_l": (48, 52, 66),
}


def rgba(name, a=255):
    c = PAL[name] if isinstance(name, str) else name
    return (c[0], c[1], c[2], a)


def rng(tag):
    """A random source seeded by a text tag, so each picture has its own stable noise."""
    seed = 0
    for ch in tag:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def ensure_dir(path):
    os.makedirs(path, exist_ok=True)


def save_png(image, path):
    """PNG without text chunks or times: the same pixels give the same bytes."""
    ensure_dir(os.path.dirname(path))
    image.save(path, format="PNG", optimize=True)


def write_text(path, text, newline="\n"):
    ensure_dir(os.path.dirname(path))
    data = text.replace("\r\n", "\n")
    if newline != "\n":
        data = data.replace("\n", newline)
    with open(path, "wb") as fh:
        fh.write(data.encode("utf-8"))


def write_json(path, value, indent=1):
    write_text(path, json.dumps(value, indent=indent, sort_keys=False) + "\n")
