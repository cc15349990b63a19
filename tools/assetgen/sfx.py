"""Sound effects: paper, pens, drawers, stamps and buttons, synthesised from noise and tones."""
import os

import numpy as np

from . import audio as A
from .common import SOUNDS

R = A.RATE


def crinkle(seconds, tag, density=120, lo=1200, hi=7000):
    """Paper handled: many tiny crackles riding on a soft swish."""
    n = int(seconds * R)
    rs = A.seeded(tag)
    out = np.zeros(n)
    swish = A.band(A.noise(seconds, tag + "s"), lo * 0.6, hi * 0.7) * A.env_hann(n) * 0.25
    out += swish
    for _ in range(int(density * seconds)):
        at = int(rs.beta(2, 2) * n)
        c = A.tick(tag + str(at), seconds=rs.uniform(0.004, 0.015), lo=lo, hi=hi)
        A.place(out, c, at, gain=rs.uniform(0.2, 1.0))
    return out


def swish(seconds, tag, lo=500, hi=5000, rise=0.4):
    n = int(seconds * R)
    t = np.arange(n) / n
    e = np.where(t < rise, t / rise, (1 - t) / (1 - rise)) ** 1.5
    return A.band(A.noise(seconds, tag), lo, hi) * e


def pen(seconds, tag, strokes=1):
    """A felt pen dragged across paper: scratchy band noise with a stroke rhythm."""
    n = int(seconds * R)
    t = np.arange(n) / R
    x = A.band(A.noise(seconds, tag), 2200, 6500, soft=0.25)
    # the fibres of the paper: a slow, uneven drag, never a hard on/off (that would buzz)
    rough = A.band(A.noise(seconds, tag + "g"), 8, 70, soft=0.5)
    grit = 0.65 + 0.35 * rough / (np.max(np.abs(rough)) + 1e-9)
    e = np.clip(t / 0.02, 0, 1) * np.clip((seconds - t) / 0.04, 0, 1)
    if strokes > 1:
        e *= 0.5 + 0.5 * np.abs(np.sin(np.pi * strokes * t / seconds))
    return x * grit * e


def drawer(opening, tag):
    seconds = 0.55
    n = int(seconds * R)
    t = np.arange(n) / R
    rumble = A.band(A.noise(seconds, tag), 80, 700, soft=0.4)
    rattle = np.zeros(n)
    rs = A.seeded(tag + "r")
    for k in range(14):
        A.place(rattle, A.tick(tag + str(k), 0.01, 800, 3000), int((0.05 + k * 0.028 + rs.uniform(0, 0.006)) * R), 0.5)
    slide = (rumble + rattle) * np.clip(t / 0.05, 0, 1) * np.clip((0.45 - t) / 0.1, 0, 1)
    knock = A.thump(120 if opening else 90, 0.18, tag + "k")
    out = slide
    A.place(out, knock, int((0.40 if opening else 0.37) * R), 0.9 if not opening else 0.5)
    return out


def stamp_and_bell(tag):
    out = np.zeros(int(1.0 * R))
    A.place(out, A.thump(75, 0.25, tag) * 1.2, 0)
    A.place(out, A.band(A.noise(0.05, tag + "p"), 300, 3000) * A.env_ad(int(0.05 * R), 0.001, 0.04), 0, 0.4)
    A.place(out, A.bell(1568, 0.75) * 0.35, int(0.22 * R))
    return out


def key_click(tag, weight=1.0):
    out = np.zeros(int(0.12 * R))
    A.place(out, A.tick(tag + "a", 0.012, 2000, 9000), 0, 1.0)
    A.place(out, A.tick(tag + "b", 0.02, 600, 3000), int(0.018 * R), 0.6 * weight)
    A.place(out, A.thump(180, 0.06, tag) * 0.4 * weight, int(0.012 * R))
    return out


def riffle(tag, flicks=9, seconds=0.42):
    out = np.zeros(int(seconds * R))
    for k in range(flicks):
        f = swish(0.05, tag + str(k), 900, 6000, rise=0.2)
        A.place(out, f, int(k * (seconds - 0.06) / flicks * R), 0.6 + 0.4 * (k % 2))
    return out


def book(opening, tag):
    out = np.zeros(int(0.55 * R))
    if opening:
        A.place(out, swish(0.3, tag, 600, 5000, rise=0.3), 0, 0.8)
        A.place(out, A.thump(110, 0.2, tag), int(0.22 * R), 0.7)
        A.place(out, crinkle(0.25, tag + "c", density=60), int(0.05 * R), 0.4)
    else:
        A.place(out, swish(0.15, tag, 500, 4000, rise=0.6), 0, 0.6)
        A.place(out, A.thump(85, 0.3, tag), int(0.12 * R), 1.0)
    return out


def whoosh(up, tag):
    seconds = 0.5
    n = int(seconds * R)
    t = np.arange(n) / n
    x = A.noise(seconds, tag)
    lo = A.band(x, 200, 1200)
    hi = A.band(x, 1500, 6000)
    mixk = t if up else 1 - t
    e = np.sin(np.pi * t) ** 2
    return ((1 - mixk) * lo + mixk * hi) * e


def effects():
    return {
        "paper_sound": crinkle(0.35, "paper_lift", density=140),
        "paper_sound_2": crinkle(0.16, "paper_drop", density=60) + 0.8 * A.place(
            np.zeros(int(0.16 * R)), A.thump(140, 0.1, "pd"), int(0.01 * R)),
        "paper-sound": swish(0.32, "paper_slide", 700, 6000, rise=0.35) + 0.5 * crinkle(0.32, "ps_c", density=50),
        "paper-sound_2": crinkle(0.28, "paper_take", density=110, lo=1500, hi=8000),
        "close_handbook": book(False, "close_hb"),
        "open_handbook": book(True, "open_hb"),
        "envelope_sound": np.concatenate([swish(0.4, "env_in", 600, 5000, rise=0.7),
                                          A.thump(160, 0.2, "env_flap") * 0.6]),
        "paper_in_envelope": swish(0.45, "pie", 500, 4500, rise=0.6) + 0.4 * crinkle(0.45, "pie_c", density=40),
        "erase": pen(0.5, "erase", strokes=6) * 0.7 + 0.3 * A.band(A.noise(0.5, "erase_b"), 300, 1500),
        "red_line_long": pen(0.6, "rl_long"),
        "red_line_short": pen(0.24, "rl_short"),
        "button_hover": A.tick("hover", 0.04, 2500, 8000) * 0.6,
        "button_press": key_click("press"),
        "page_turn": swish(0.3, "page", 700, 6000, rise=0.25) + 0.3 * crinkle(0.3, "page_c", density=30),
        "letters_hover": riffle("letters"),
        "folder_hover": swish(0.28, "folder", 300, 2500, rise=0.4),
        "send_to_print": stamp_and_bell("stamp"),
        "drawer_open": drawer(True, "drawer_o"),
        "drawer_close": drawer(False, "drawer_c"),
        "slider_click": key_click("slider", weight=0.4)[:int(0.06 * R)],
        "slider_slide": A.tick("slide", 0.05, 1500, 5000),
        "district_hover": A.thump(660, 0.07, "wood_block") * 0.7,
        "sales_enter": whoosh(True, "sales_in"),
        "sales_leave": whoosh(False, "sales_out"),
    }


QUIET = {"slider_slide": 0.25, "button_hover": 0.45, "district_hover": 0.5}


def build():
    for name, x in effects().items():
        A.write_wav(os.path.join(SOUNDS, name + ".wav"), x, peak=QUIET.get(name, 0.7))
