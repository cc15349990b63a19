#!/usr/bin/env python3
"""Checks every shipped asset against what the game's loaders and layouts need: atlas frames
and their sizes, fonts and their glyphs, sounds that decode and are heard, music that loops
without a click, and hit outlines that fit their pictures."""
import ctypes
import ctypes.util
import json
import math
import os
import struct
import sys
import unittest
import wave
from array import array

try:
    from PIL import Image
except ImportError:  # the first python3 on PATH may lack Debian's packages
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

ROOT = os.environ.get("OSTREVEL_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
PACKS = os.path.join(ASSETS, "textures", "packs")
FONTS = os.path.join(ASSETS, "fonts")

DESIGN = (480, 270)
PEOPLE = ["anne", "frank", "phil", "julie"]
CURSORS = ["article_cursor", "handbook_cursor", "checkbook_cursor", "report_cursor", "employees_cursor",
           "letter_cursor", "loyalist_letter_cursor", "rebel_letter_cursor", "propaganda_cursor",
           "industry_letter_cursor", "note_cursor"]


def full_screen(w, h, f):
    return w >= 480 and h >= 270


def at_most_screen(w, h, f):
    return w <= 480 and h <= 270


def free(w, h, f):
    return w > 0 and h > 0


def same_as(other):
    def rule(w, h, f):
        return (w, h) == f(other)
    rule.__doc__ = "same size as " + other
    return rule


def pinned_hairline(w, h, f):
    return w == 1 and 1 <= h <= 3


# Frame name -> size rule (w, h, lookup) for every frame the game names, atlas by atlas.
ATLASES = {
    "loading": {
        "loading_bg": full_screen,
        "non-angled_papers": lambda w, h, f: w > 0 and h <= 40,
    },
    "splash": {"1": full_screen, "2": full_screen, "3": full_screen},
    "menu": {
        "background": full_screen,
        "paper": lambda w, h, f: h <= 270 and w >= 155 + f("quit_game")[0] and h >= 207 + f("options")[1]
        and w < 280,
        "new_game": lambda w, h, f: 25 + w <= f("paper")[0] and 95 + h <= f("paper")[1],
        "load_game": lambda w, h, f: 32 + w <= f("paper")[0] and 148 + h <= f("paper")[1],
        "options": lambda w, h, f: 40 + w <= f("paper")[0] and 207 + h <= f("paper")[1],
        "quit_game": lambda w, h, f: 155 + w <= f("paper")[0] and 187 + h <= f("paper")[1],
    },
    "intro": dict({"1": full_screen, "dark_frame": full_screen},
                  **{str(i): same_as("1") for i in range(2, 6)},
                  **{"noise/%d" % i: free for i in range(4)}),
    "end": {"demo_end": full_screen, "good_ending_2": full_screen, "bad_ending_2": full_screen},
    "coffee_break": dict(
        {"background": full_screen, "frame": full_screen, "chairs_table_front": free, "chairs_back": free,
         "sun_light": free},
        **{"%s/%s_0" % (p, p): free for p in PEOPLE},
        **{"%s_cup/%s_cup_0" % (p, p): free for p in PEOPLE}),
    "print": dict({
        "opinion": lambda w, h, f: at_most_screen(w, h, f) and w >= 215 and h >= 245,
        "layout": lambda w, h, f: w >= 90 + f("article")[0] and h >= 150 + f("article")[1],
        "article": lambda w, h, f: w <= 75 and h <= 110,
        "print": lambda w, h, f: w > 20 and h > 25,
        "background": full_screen,
        "layout_paper_picked_up_p1": lambda w, h, f: 17 < w <= 220 and 90 < h <= 270,
        "layout_paper_picked_up_p2": lambda w, h, f: 25 < w <= 220 and 45 < h <= 270,
        "fake_text": pinned_hairline,
        "props_left": free, "props_right": free,
        "distribution_tab_inactive": free, "distribution_tab_active": same_as("distribution_tab_inactive"),
        "layout_tab_active": free, "layout_tab_inactive": same_as("layout_tab_active"),
        "no_articles_in_paper": at_most_screen, "no_distributed_papers": at_most_screen,
        "district_opinion_bg": lambda w, h, f: h >= 236 + f("papers_10000")[1],
        "district_opinion_stats": same_as("district_opinion_bg"),
        "district_opinion_hover": lambda w, h, f: w >= 158 and h <= 43,
        "papers_10000": lambda w, h, f: 2 <= h <= 4, "papers_1000": lambda w, h, f: 2 <= h <= 4,
        "papers_100": lambda w, h, f: 2 <= h <= 4,
        "map": lambda w, h, f: w >= 260 and h >= 200 and w > 232 and h > 177,
        "map_no_tut": same_as("map"),
        "district_amount": lambda w, h, f: w > 10,
    }, **{c: lambda w, h, f: 20 <= max(w, h) <= 70 for c in CURSORS}),
}

ATLASES["desk"] = dict({
    "desk": full_screen,
    "ashtray": free, "lamp": free,
    "desk_mat": lambda w, h, f: w > 100 and h >= 130 and w - 40 > 60,
    "letter_tray_empty": free, "letter_tray": same_as("letter_tray_empty"),
    "handbook/handbook": lambda w, h, f: h <= 60,
    "opinion_corner": lambda w, h, f: w >= 132 and h >= 33 + f("bar_small_normal/mid")[1] + 2,
    "send_to_print": lambda w, h, f: w > 30,
    "no_articles_in_paper": at_most_screen,
    "logo": at_most_screen,
    "article_picked_up": lambda w, h, f: w <= 480 and h <= 540,
    "handbook_picked_up": at_most_screen,
    "headline_container": lambda w, h, f: w <= f("article_picked_up")[0] - 30 and h >= 30,
    "headline_container_hover": same_as("headline_container"),
    "red_line": lambda w, h, f: w == 1 and 1 <= h <= 2,
    "folder_front": lambda w, h, f: 64 < h <= 144 and w <= 260,
    "folder_back": free,
    "article_folder": lambda w, h, f: h >= 40 and w <= 150,
    "article": lambda w, h, f: 50 <= h <= 70 and w + 6 <= 260,
    "employees_folders/employees_closed": lambda w, h, f: h > 90,
    "employees_folders/employee_book": lambda w, h, f: h <= 270 and w >= 207
    and h >= 232 + f("bar_small_normal/mid")[1],
    "employees_folders/employee_folder_front": lambda w, h, f: 100 <= h <= 150 and w <= 260,
    "employees_folders/employee_folder_back": free,
    "refuse_prompt": lambda w, h, f: w >= 98 + f("give_in")[0] / 2 and h >= 61 + f("force")[1] / 2,
    "force": free, "give_in": free,
    "no_content_prompt/no_content_prompt": lambda w, h, f: w >= 84 + f("no_content_prompt/OK")[0] / 2
    and h >= 50 + f("no_content_prompt/OK")[1] / 2,
    "no_content_prompt/OK": free,
    "not_every_employee_prompt/not_every_employee_prompt":
        lambda w, h, f: w >= 134 + f("not_every_employee_prompt/no")[0] / 2
        and h >= 91 + f("not_every_employee_prompt/yes")[1] / 2,
    "not_every_employee_prompt/no": free, "not_every_employee_prompt/yes": free,
    "layout_paper_not_full/layout_paper_not_full":
        lambda w, h, f: w >= 115 + f("not_every_employee_prompt/no")[0] / 2
        and h >= 63 + f("not_every_employee_prompt/yes")[1] / 2,
    "letters/letter_open": at_most_screen,
    "letters/loyalist_letter_open": same_as("letters/letter_open"),
    "letters/rebel_letter_open": same_as("letters/letter_open"),
    "letters/romival_letter_open": same_as("letters/letter_open"),
    "letters/note_open": lambda w, h, f: h <= 135,
    "letters/back": free, "letters/front": free, "letters/front_loyalist": same_as("letters/front"),
    "letter_unread": lambda w, h, f: h <= 60, "letters/loyalist_letter": lambda w, h, f: h <= 60,
    "letters/rebel_letter": lambda w, h, f: h <= 60, "letters/industry_letter": lambda w, h, f: h <= 60,
    "letters/propaganda": lambda w, h, f: h <= 60, "letters/note": lambda w, h, f: h <= 60,
    "handbook/page_1": same_as("handbook_picked_up"), "handbook/page_2": same_as("handbook_picked_up"),
    "handbook/page_3": same_as("handbook_picked_up"),
    "distribution_background": full_screen,
    "map_small": lambda w, h, f: w <= 150 and h <= 140,
    "layout_paper_picked_up_p1": lambda w, h, f: 17 < w <= 220 and 90 < h <= 270,
    "layout_paper_picked_up_p2": lambda w, h, f: 25 < w <= 220 and 45 < h <= 270,
    "fake_text": pinned_hairline,
    "distribution_button": lambda w, h, f: w > 45,
    "send_to_stores": lambda w, h, f: h > 18,
    "layout_button": lambda w, h, f: w > 18,
    # the last row (28 + 61 * 3) with its gauges 43 px below its top, 10 high, inside the board
    "sales_bg": lambda w, h, f: h <= 270 and w >= 89 + f("non_distributed_bar")[0] and h >= 28 + 183 + 43 + 10,
    "non_distributed_bar": lambda w, h, f: w >= 205 and h <= 61,
    "distributed_bar": lambda w, h, f: w == f("non_distributed_bar")[0] and h <= f("non_distributed_bar")[1],
    "sold_bar": lambda w, h, f: w == f("non_distributed_bar")[0],
    "bar_edge": lambda w, h, f: 1 <= w <= 3 and h == f("non_distributed_bar")[1],
    "sold": free, "distributed": free,
    "north_icon": lambda w, h, f: h <= 58, "west_icon": lambda w, h, f: h <= 58,
    "east_icon": lambda w, h, f: h <= 58, "south_icon": lambda w, h, f: h <= 58,
    "district_container": lambda w, h, f: w >= 290 - f("north_icon")[0] and 163 + f("north_icon")[0] + w <= 482,
    "knob": lambda w, h, f: 0 < w < 40,
    "infosheet": lambda w, h, f: w >= 206 and 140 + 6 * 10 <= h <= 259
    and 163 + f("north_icon")[0] + 15 + w <= 480,
    "infosheet_pointer": free,
    "articles_container": lambda w, h, f: 338 <= w <= 373 and 10 + f("article_small")[1] <= h <= 248,
    "article_small": lambda w, h, f: 52 <= w <= 70 and h >= 40,
    "name_tags/tag_": lambda w, h, f: 10 <= h <= 16,
    "orientation": lambda w, h, f: 98 <= h <= 128 and w >= 128 + f("bar_article_type/bar_mid")[0],
    "tooltip": lambda w, h, f: w >= 8 and h >= 10,
    "bg": free,
}, **{"employees/%s_portrait" % p: lambda w, h, f: w <= 69 and h <= 118 and (w, h) == f("employees/anne_portrait")
      for p in PEOPLE},
   **{"name_tags/tag_" + p: lambda w, h, f: 10 <= h <= 16 for p in PEOPLE},
   **{str(k): same_as("1") for k in range(1, 13)},
   **{c: lambda w, h, f: 20 <= max(w, h) <= 70 for c in CURSORS},
   **{"tutorials/" + t: free for t in [
       "tutorial_turn_page", "tutorial_pointer", "tutorial_pointer_down", "tutorial_popularity",
       "tutorial_opinion", "tutorial_sales", "tutorial_container", "tutorial_light_bar", "tutorial_red_bar",
       "tutorial_articles", "tutorial_slider", "tutorial_layout_put_in_article", "tutorial_districts",
       "tutorial_layout_turn_page_back", "tutorial_distribution_button"]},
   **{"tutorials/tutorial_layout_turn_page": lambda w, h, f: w < f("layout_paper_picked_up_p1")[0] - 20,
      "tutorials/tutorial_paper_orientation": lambda w, h, f: h >= 30 + f("tutorials/tutorial_pointer_down")[1]})

BARS = {
    "bar_small_normal": (13, False), "bar_small_gained": (13, True), "bar_small_lost": (13, True),
    "bar_large_normal": (10, False), "bar_large_gained": (10, False), "bar_large_lost": (10, False),
    "bar_large_bracket": (5, False), "slider_district": (13, False), "slider_district_cap": (13, True),
}
for _bar in BARS:
    ATLASES[_bar] = {"start": free, "mid": free, "end": free}
ATLASES["bar_article_type"] = {"bar_start": free, "bar_mid": free, "bar_end": free}


def load_atlas(name):
    with open(os.path.join(PACKS, name + ".json"), "rb") as fh:
        raw = fh.read()
    doc = json.loads(raw.decode("utf-8"), parse_constant=lambda c: (_ for _ in ()).throw(ValueError(c)))
    image = Image.open(os.path.join(PACKS, name + ".png"))
    image.load()
    return doc, image


def lookup_name(filename):
    head, sep, tail = filename.rpartition("/")
    if "." in tail:
        tail = tail[:tail.rindex(".")]
    return head + sep + tail


def frame_sizes():
    sizes = {}
    for name in os.listdir(PACKS):
        if name.endswith(".json"):
            doc, _ = load_atlas(name[:-5])
            for f in doc["frames"]:
                key = lookup_name(f["filename"])
                sizes[(name[:-5], key)] = (f["frame"]["w"], f["frame"]["h"])
    return sizes


class AtlasTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sizes = frame_sizes()

    def size(self, atlas, frame):
        if "/" in frame and frame.split("/")[0] in ATLASES and (frame.split("/")[0], frame.split("/", 1)[1]) in self.sizes:
            return self.sizes[(frame.split("/")[0], frame.split("/", 1)[1])]
        return self.sizes[(atlas, frame)]

    def test_every_atlas_is_a_strict_untrimmed_array_form_description(self):
        for name in ATLASES:
            with self.subTest(atlas=name):
                doc, image = load_atlas(name)
                self.assertEqual(image.mode, "RGBA")
                self.assertLessEqual(max(image.size), 2048)
                self.assertIsInstance(doc["frames"], list)
                seen = set()
                rects = []
                for f in doc["frames"]:
                    fn = f["filename"]
                    self.assertTrue(fn.endswith(".png"), fn)
                    self.assertNotIn(".", fn.rsplit("/", 1)[-1][:-4], fn)
                    key = lookup_name(fn)
                    self.assertNotIn(key, seen)
                    seen.add(key)
                    r = f["frame"]
                    self.assertFalse(f["rotated"])
                    self.assertFalse(f["trimmed"])
                    self.assertEqual(f["spriteSourceSize"], {"x": 0, "y": 0, "w": r["w"], "h": r["h"]}, fn)
                    self.assertEqual(f["sourceSize"], {"w": r["w"], "h": r["h"]}, fn)
                    self.assertTrue(r["x"] >= 0 and r["y"] >= 0 and r["x"] + r["w"] <= image.width
                                    and r["y"] + r["h"] <= image.height, fn)
                    rects.append((fn, r))
                for i, (fa, a) in enumerate(rects):  # frames never overlap
                    for fb, b in rects[i + 1:]:
                        apart = (a["x"] + a["w"] <= b["x"] or b["x"] + b["w"] <= a["x"]
                                 or a["y"] + a["h"] <= b["y"] or b["y"] + b["h"] <= a["y"])
                        self.assertTrue(apart, "%s overlaps %s" % (fa, fb))

    def test_every_named_frame_exists_and_fits_its_layout(self):
        def lookup(atlas):
            def f(frame):
                if "/" in frame and frame.split("/")[0] in BARS or frame.startswith("bar_article_type/"):
                    a, fr = frame.split("/", 1)
                    return self.sizes[(a, fr)]
                return self.sizes[(atlas, frame)]
            return f
        for atlas, frames in ATLASES.items():
            for frame, rule in frames.items():
                with self.subTest(atlas=atlas, frame=frame):
                    self.assertIn((atlas, frame), self.sizes, "missing frame")
                    w, h = self.sizes[(atlas, frame)]
                    self.assertTrue(rule(w, h, lookup(atlas)), "%s %dx%d breaks its size rule" % (frame, w, h))

    def frame_image(self, atlas, frame):
        doc, image = load_atlas(atlas)
        r = next(f["frame"] for f in doc["frames"] if lookup_name(f["filename"]) == frame)
        return image.convert("RGBA").crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))

    @staticmethod
    def colour_in(image, box, colour):
        """Whether a pixel of that colour lies in the box (x0, y0, x1, y1), negatives from the far edge."""
        w, h = image.size
        x0, y0, x1, y1 = [v + (w if i % 2 == 0 else h) if v < 0 else v for i, v in enumerate(box)]
        crop = image.crop((max(0, x0), max(0, y0), min(w, x1), min(h, y1)))
        return any(p[:3] == colour and p[3] > 0 for p in crop.getdata())

    def test_button_words_lie_in_the_part_of_the_button_in_view(self):
        # The screens leave part of these buttons past the window's edge, and the district rows
        # cover the layout button's top on a 16:9 window; its word must be read whole in the rest.
        label = (240, 236, 222)
        cases = [  # atlas, frame, hidden boxes (x0, y0, x1, y1)
            ("desk", "send_to_print", [(-30, 0, 10 ** 4, 10 ** 4)]),
            ("desk", "distribution_button", [(0, 0, 45, 10 ** 4)]),
            # the last district row (from 70 % of 270, 55 high) over the button (40 high, its
            # foot at 98 %): its top 21 px
            ("desk", "layout_button", [(-18, 0, 10 ** 4, 10 ** 4), (0, 0, 10 ** 4, 21)]),
            ("print", "print", [(-20, 0, 10 ** 4, 10 ** 4), (0, -25, 10 ** 4, 10 ** 4)]),
        ]
        for atlas, frame, hidden in cases:
            with self.subTest(frame=frame):
                im = self.frame_image(atlas, frame)
                self.assertTrue(self.colour_in(im, (0, 0, im.width, im.height), label), "no word")
                rim = [(0, 0, 3, 10 ** 4), (-3, 0, 10 ** 4, 10 ** 4), (0, 0, 10 ** 4, 3), (0, -3, 10 ** 4, 10 ** 4)]
                for box in hidden + rim:  # hidden, or run into the button's own border
                    self.assertFalse(self.colour_in(im, box, label), "word under %r" % (box,))

    def test_staff_book_lettering_keeps_off_the_notes_and_the_gauges(self):
        # Notes are written from (92, 26) down, 115 wide; gauges 92 x 10 at (60, 182 + 25 k).
        im = self.frame_image("desk", "employees_folders/employee_book")
        for colour in [(66, 63, 51), (112, 106, 82)]:
            self.assertFalse(self.colour_in(im, (92, 26, 207, 170), colour), "lettering among the notes")
            for k in range(3):
                self.assertFalse(self.colour_in(im, (60, 182 + 25 * k, 152, 192 + 25 * k), colour),
                                 "lettering under gauge %d" % k)
        self.assertTrue(self.colour_in(im, (60, 171, 152, 182), (66, 63, 51)), "the first gauge unnamed")

    def test_hint_lettering_keeps_clear_of_its_pointing_hand(self):
        # Where the screens lay each hint's hand (16 x 12 pointing left, 12 x 16 pointing down)
        # and the 7 px it bobs: (x0, y0, x1, y1) in the hint, negatives from its far edge.
        cases = {
            "tutorial_turn_page": (-34, 21, -11, 33),
            "tutorial_popularity": (8, 2, 20, 25),
            "tutorial_opinion": (-20, 2, -8, 25),
            "tutorial_sales": (-31, 9, -8, 21),
            "tutorial_container": (-31, 16, -8, 28),
            "tutorial_light_bar": (-31, 16, -8, 28),
            "tutorial_red_bar": (-31, 16, -8, 28),
            "tutorial_articles": (8, 18, 31, 30),
            "tutorial_layout_turn_page": (-27, 4, -4, 16),
            "tutorial_layout_turn_page_back": (3, 10, 26, 22),
            "tutorial_districts": (-27, 18, -4, 30),
            "tutorial_distribution_button": (3, 8, 26, 20),
        }
        ink = (25, 22, 15)
        for name, box in cases.items():
            with self.subTest(hint=name):
                im = self.frame_image("desk", "tutorials/" + name)
                self.assertTrue(self.colour_in(im, (0, 0, im.width, im.height), ink), "no lettering")
                self.assertFalse(self.colour_in(im, box, ink), "lettering under the hand")
        im = self.frame_image("desk", "tutorials/tutorial_paper_orientation")
        h = im.height
        self.assertFalse(self.colour_in(im, (12, h - 37, 24, h - 14), ink), "lettering under the hand")

    def test_fake_text_has_the_same_rectangle_in_desk_and_print(self):
        rects = []
        for name in ("desk", "print"):
            doc, _ = load_atlas(name)
            rects.append(next(f["frame"] for f in doc["frames"] if f["filename"] == "fake_text.png"))
        self.assertEqual(rects[0], rects[1])

    def test_bars_fit_their_rows_and_repeating_middles_span_the_texture(self):
        for name, (max_h, repeat) in BARS.items():
            with self.subTest(atlas=name):
                doc, image = load_atlas(name)
                frames = {lookup_name(f["filename"]): f["frame"] for f in doc["frames"]}
                for piece in ("start", "mid", "end"):
                    self.assertLessEqual(frames[piece]["h"], max_h)
                if repeat:
                    mid = frames["mid"]
                    self.assertEqual((mid["x"], mid["w"]), (0, image.width))
                    row = image.crop((0, mid["y"], image.width, mid["y"] + mid["h"]))
                    for y in range(row.height):  # uniform along the row: no seam when it wraps
                        self.assertEqual(len(set(row.getpixel((x, y)) for x in range(row.width))), 1)
        doc, image = load_atlas("slider_district")
        end = next(f["frame"] for f in doc["frames"] if f["filename"] == "end.png")
        self.assertGreaterEqual(end["w"], 7)
        for x in range(7):
            for y in range(end["h"]):
                self.assertEqual(image.getpixel((end["x"] + x, end["y"] + y))[3], 255)

    def test_coffee_break_animations_are_numbered_in_play_order(self):
        doc, _ = load_atlas("coffee_break")
        groups = {}
        for f in doc["frames"]:
            base = f["filename"].rsplit("/", 1)[-1].split(".")[0]
            if "_" in base:
                groups.setdefault("_".join(base.split("_")[:-1]), []).append(f)
        for who in PEOPLE:
            for anim in (who, who + "_cup"):
                with self.subTest(animation=anim):
                    frames = sorted(groups[anim], key=lambda f: f["filename"].encode())
                    self.assertGreaterEqual(len(frames), 2, "needs motion")
                    self.assertLessEqual(len(frames), 10)
                    self.assertEqual([f["filename"] for f in frames],
                                     ["%s/%s_%d.png" % (anim, anim, i) for i in range(len(frames))])
                    self.assertEqual(len({(f["frame"]["w"], f["frame"]["h"]) for f in frames}), 1)
        for other in ("chairs_table_front", "chairs_back", "sun_light"):
            anim = "_".join(other.split("_")[:-1])
            self.assertNotIn(anim, PEOPLE + [p + "_cup" for p in PEOPLE])

    def test_tinted_frames_are_drawn_light(self):
        cases = [("desk", n) for n in ("force", "give_in", "no_content_prompt/OK", "not_every_employee_prompt/no",
                                        "not_every_employee_prompt/yes", "knob", "fake_text")]
        cases += [("bar_article_type", "bar_mid")]
        for atlas, frame in cases:
            with self.subTest(frame=frame):
                doc, image = load_atlas(atlas)
                r = next(f["frame"] for f in doc["frames"] if lookup_name(f["filename"]) == frame)
                crop = image.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"])).convert("RGBA")
                px = [p for p in crop.getdata() if p[3] > 0]
                mean = sum(sum(p[:3]) for p in px) / (3.0 * len(px))
                self.assertGreater(mean, 170, "a tint would make it unreadable")


# ---------------------------------------------------------------------------- fonts
def parse_fnt(path):
    with open(path, "rb") as fh:
        raw = fh.read()
    text = raw.decode("ascii")
    info = {"chars": {}, "pages": [], "raw": raw}
    for line in text.split("\n"):
        words = line.split(" ")
        pairs = {}
        for w in words[1:]:
            parts = w.split("=")
            pairs[parts[0]] = parts[1].strip() if len(parts) > 1 else None
        kw = words[0].strip()
        if kw == "info":
            info["face"] = pairs["face"].replace('"', "")
            info["size"] = float(pairs["size"])
        elif kw == "common":
            info["lineHeight"] = float(pairs["lineHeight"])
            info["base"] = float(pairs["base"])
        elif kw == "page":
            info["pages"].append((int(pairs["id"]), pairs["file"].replace('"', "").strip()))
        elif kw == "char":
            c = {k: float(pairs[k]) for k in ("x", "y", "width", "height", "xoffset", "yoffset", "xadvance")}
            info["chars"][int(pairs["id"])] = c
    return info


ASCII = "".join(chr(c) for c in range(32, 127))
FONT_NEEDS = {
    "Qordo26week": (64, "WEEK0123456789 "),
    "qd08weeksleft": (16, " -WEKSLFT0123456789"),
    "dunmarraarticle": (4, ASCII),
    "dunmarraheadline": (16, ASCII),
    "dunmarra_2": (16, ASCII),
    "pagenumber": (8, ASCII),
    "handwritten_2": (16, ASCII),
}


def text_width(font, s):
    return sum(font["chars"].get(ord(ch), font["chars"][32])["xadvance"] for ch in s)


class FontTest(unittest.TestCase):
    def test_every_game_font_parses_with_one_page_beside_it_and_the_glyphs_its_texts_need(self):
        for name, (size, needed) in FONT_NEEDS.items():
            with self.subTest(font=name):
                path = os.path.join(FONTS, name + ".fnt")
                font = parse_fnt(path)
                self.assertFalse(font["raw"].startswith(b"\xef\xbb\xbf"))
                self.assertTrue(font["raw"].lstrip().startswith(b"info"))
                self.assertNotIn(" ", font["face"])
                self.assertEqual(font["size"], size)
                self.assertEqual(len(font["pages"]), 1)
                page_id, page_file = font["pages"][0]
                self.assertEqual(page_id, 0)
                self.assertEqual(os.path.basename(page_file), page_file)
                page = Image.open(os.path.join(FONTS, page_file))
                self.assertIn(32, font["chars"])
                for ch in needed:
                    self.assertIn(ord(ch), font["chars"], "glyph %r" % ch)
                for cid, c in font["chars"].items():
                    self.assertLessEqual(c["x"] + c["width"], page.width)
                    self.assertLessEqual(c["y"] + c["height"], page.height)
                    if cid > 32 and c["width"] > 0:  # white glyphs, coverage in alpha
                        crop = page.convert("RGBA").crop((int(c["x"]), int(c["y"]), int(c["x"] + c["width"]),
                                                          int(c["y"] + c["height"])))
                        self.assertTrue(any(p[3] > 0 and p[:3] == (255, 255, 255) for p in crop.getdata()),
                                        "glyph %d is empty" % cid)

    def test_metrics_the_layouts_depend_on(self):
        f = {n: parse_fnt(os.path.join(FONTS, n + ".fnt")) for n in FONT_NEEDS}
        self.assertEqual(int(f["dunmarra_2"]["lineHeight"] * 16 / f["dunmarra_2"]["size"]), 15)
        for label in ("Resolution: 480x270 (1x)", "Resolution: 1920x1080 (4x)"):
            self.assertLessEqual(text_width(f["dunmarra_2"], label), 200)
        self.assertLessEqual(text_width(f["Qordo26week"], "WEEK6"), 480)
        self.assertTrue(all(c["height"] <= 11 for c in f["handwritten_2"]["chars"].values()))
        self.assertTrue(5 <= f["dunmarraarticle"]["lineHeight"] <= 6)
        self.assertTrue(9 <= f["pagenumber"]["lineHeight"] <= 10)

    def test_w_is_spaced_like_any_other_letter(self):
        # The blank between a W and the next letter, against the same letter after an N: wider
        # reads as a space ("W EST").
        def blank(font, a, b):
            first, second = font["chars"][ord(a)], font["chars"][ord(b)]
            return first["xadvance"] - first["xoffset"] - first["width"] + second["xoffset"]
        for name in FONT_NEEDS:
            font = parse_fnt(os.path.join(FONTS, name + ".fnt"))
            for w in "Ww":
                for nxt in "EIei":
                    if ord(w) not in font["chars"] or ord(nxt) not in font["chars"]:
                        continue
                    with self.subTest(font=name, pair=w + nxt):
                        self.assertLessEqual(blank(font, w, nxt), blank(font, "N", nxt))

    def test_builtin_default_font_is_a_crlf_distance_field_of_the_fixed_size(self):
        path = os.path.join(ASSETS, "builtin", "default.fnt")
        font = parse_fnt(path)
        raw = font["raw"]
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
        self.assertIn(b'face="default"', raw.split(b"\r\n")[0])
        self.assertEqual(font["size"], 32)
        self.assertEqual(font["lineHeight"], 38.88)
        self.assertEqual(font["base"], 31)
        self.assertEqual(font["pages"], [(0, "default.png")])
        self.assertEqual(font["chars"][32]["xadvance"], 7.2)
        for ch in ASCII + "\u2022":
            self.assertIn(ord(ch), font["chars"])
        page = Image.open(os.path.join(ASSETS, "builtin", "default.png"))
        self.assertEqual((page.size, page.mode), ((275, 512), "RGBA"))
        a = font["chars"][ord("O")]
        crop = page.crop((int(a["x"]), int(a["y"]), int(a["x"] + a["width"]), int(a["y"] + a["height"])))
        alphas = [p[3] for p in crop.getdata()]
        # a distance field: inside above one half, outside below, a ramp between them
        self.assertTrue(max(alphas) > 153 and min(alphas) < 60)
        self.assertGreater(len([v for v in alphas if 60 < v < 200]), len(alphas) // 10)


# ---------------------------------------------------------------------------- sounds
LOAD_LIST_EFFECTS = ["close_handbook", "envelope_sound", "erase", "open_handbook", "paper_in_envelope",
                     "paper_sound", "paper_sound_2", "red_line_long", "red_line_short"]
EFFECTS = LOAD_LIST_EFFECTS + ["paper-sound", "paper-sound_2", "button_hover", "button_press", "page_turn",
                               "letters_hover", "folder_hover", "send_to_print", "drawer_open", "drawer_close",
                               "slider_click", "slider_slide", "district_hover", "sales_enter", "sales_leave"]
MUSIC = ["dunmarra_menu-loop", "ink_and_cigarettes", "dunmarra_3", "cheap_bourbun_and_a_broken_glass",
         "dunmarra_coffee_1", "projector"]


def read_wav(path):
    with open(path, "rb") as fh:
        raw = fh.read()
    assert raw[:4] == b"RIFF" and raw[8:12] == b"WAVE", "not RIFF/WAVE"
    pos, fmt = 12, None
    while pos + 8 <= len(raw):  # walk chunks like the game's loader: no pad byte
        cid, size = raw[pos:pos + 4], struct.unpack("<I", raw[pos + 4:pos + 8])[0]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", raw[pos + 8:pos + 24])
        elif cid == b"data":
            assert fmt is not None, "data before fmt"
            return fmt, raw[pos + 8:pos + 8 + size]
        pos += 8 + size
    raise AssertionError("no data chunk")


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples))) / 32768.0


class OggFile:
    """Decodes Ogg Vorbis through the system's vorbisfile library (the game's own decoder)."""

    def __init__(self, path):
        lib = ctypes.util.find_library("vorbisfile") or "libvorbisfile.so.3"
        self.lib = ctypes.CDLL(lib)
        self.vf = ctypes.create_string_buffer(16384)
        self.lib.ov_fopen.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        self.lib.ov_read.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        self.lib.ov_read.restype = ctypes.c_long
        self.lib.ov_info.restype = ctypes.POINTER(ctypes.c_int * 4)
        self.lib.ov_info.argtypes = [ctypes.c_void_p, ctypes.c_int]
        if self.lib.ov_fopen(path.encode(), self.vf) != 0:
            raise AssertionError("not Ogg Vorbis: " + path)

    def decode(self):
        info = self.lib.ov_info(self.vf, -1).contents
        channels = info[1]
        rate = struct.unpack("<q", struct.pack("<ii", info[2], info[3]))[0]
        out = bytearray()
        buf = ctypes.create_string_buffer(65536)
        section = ctypes.c_int(0)
        while True:
            n = self.lib.ov_read(self.vf, buf, 65536, 0, 2, 1, ctypes.byref(section))
            if n <= 0:
                if n < 0:
                    raise AssertionError("decode error %d" % n)
                break
            out += buf.raw[:n]
        self.lib.ov_clear(self.vf)
        pcm = array("h")
        pcm.frombytes(bytes(out))
        return channels, rate, pcm


class SoundTest(unittest.TestCase):
    def test_every_effect_is_audible_16_bit_pcm_with_whole_float_words(self):
        for stem in EFFECTS:
            with self.subTest(sound=stem):
                fmt, data = read_wav(os.path.join(ASSETS, "sounds", stem + ".wav"))
                tag, channels, rate, _, align, bits = fmt
                self.assertEqual((tag, bits), (1, 16))
                self.assertIn(channels, (1, 2))
                self.assertEqual(rate, 44100)
                self.assertEqual(len(data) % 4, 0)
                pcm = array("h")
                pcm.frombytes(data)
                self.assertGreater(rms(pcm), 0.01, "silent")
                self.assertLess(max(abs(s) for s in pcm), 32767, "clipped")
                if stem == "slider_slide":  # played on every drag step
                    self.assertLessEqual(len(pcm) / channels / rate, 0.1)

    def test_sound_stems_are_unique_and_lower_case(self):
        stems = []
        for folder in ("sounds", "music"):
            for f in os.listdir(os.path.join(ASSETS, folder)):
                stem, ext = os.path.splitext(f)
                self.assertIn(ext, (".wav", ".ogg"), f)
                stems.append(stem)
        self.assertEqual(len(stems), len(set(stems)))

    def test_the_seam_measure_tells_a_cut_loop_from_a_whole_one(self):
        def tone(cycles, samples):
            return array("h", (int(12000 * math.sin(2 * math.pi * cycles * i / samples)) for i in range(samples)))
        self.assertLess(seam_jump(tone(200, 44100)), 1.0)      # whole cycles: continuous
        self.assertGreater(seam_jump(tone(200.25, 44100)), 1.0)  # cut at the crest of a cycle

    def test_music_decodes_is_heard_and_loops_without_a_click(self):
        for stem in MUSIC:
            with self.subTest(track=stem):
                channels, rate, pcm = OggFile(os.path.join(ASSETS, "music", stem + ".ogg")).decode()
                self.assertIn(channels, (1, 2))
                self.assertEqual(rate, 44100)
                seconds = len(pcm) / channels / rate
                self.assertTrue(8 <= seconds <= 90, seconds)
                self.assertGreater(rms(pcm[::7]), 0.02)
                for ch in range(channels):
                    self.assertLess(seam_jump(pcm[ch::channels]), 1.0, "click at the loop seam")


def seam_jump(x, n=32):
    """How far the first sample lands from where the last ones were heading, measured against the
    larger of the music's own movement around the seam and half a percent of full scale (a step
    below that is inaudible): under 1 is seamless, a cut loop scores well above."""
    jump = abs(x[0] - (2 * x[-1] - x[-2]))
    w = list(x[-n:]) + list(x[:n])
    steps = [abs(w[i + 1] - w[i]) for i in range(len(w) - 1) if i != n - 1]
    return jump / max(8.0 * sum(steps) / len(steps), 0.005 * 32768)


# ---------------------------------------------------------------------------- polygons
READ_OUTLINES = {
    "mailbox": ("desk", "letter_tray_empty"),
    "handbook": ("desk", "handbook/handbook"),
    "article_picked_up": ("desk", "article_picked_up"),
    "handbook_picked_up": ("desk", "handbook_picked_up"),
    "layout_paper_picked_up": ("print", "layout_paper_picked_up_p1"),
}
OTHER_OUTLINES = ["checkbook", "checkbook_picked_up", "desk_mat", "folder_deny", "folder_print", "paper_1",
                  "paper_2", "paper_3", "reading_paper", "report_book", "layout_paper"]


def polygon_area(pts):
    return abs(sum(pts[i]["x"] * pts[(i + 1) % len(pts)]["y"] - pts[(i + 1) % len(pts)]["x"] * pts[i]["y"]
                   for i in range(len(pts)))) / 2.0


class PolygonTest(unittest.TestCase):
    def load(self, name):
        with open(os.path.join(ASSETS, "polygons", name + ".txt")) as fh:
            pts = json.load(fh)
        self.assertIsInstance(pts, list)
        self.assertGreaterEqual(len(pts), 3)
        for p in pts:
            self.assertIsInstance(p["x"], (int, float))
            self.assertIsInstance(p["y"], (int, float))
        return pts

    def test_read_outlines_cover_their_pictures(self):
        sizes = frame_sizes()
        for name, (atlas, frame) in READ_OUTLINES.items():
            with self.subTest(outline=name):
                pts = self.load(name)
                w, h = sizes[(atlas, frame)]
                for p in pts:
                    self.assertTrue(0 <= p["x"] <= w and 0 <= p["y"] <= h, p)
                self.assertGreater(polygon_area(pts), 0.6 * w * h)

    def test_the_open_handbook_outline_keeps_both_page_corners(self):
        sizes = frame_sizes()
        w, h = sizes[("desk", "handbook_picked_up")]
        pts = self.load("handbook_picked_up")
        xs = [p["x"] for p in pts if p["y"] <= 2]
        self.assertLessEqual(min(xs), 2)
        self.assertGreaterEqual(max(xs), w - 2)

    def test_unread_outlines_and_physics_files_are_valid(self):
        for name in OTHER_OUTLINES:
            with self.subTest(outline=name):
                self.load(name)
        for name in ("journalist_folders", "desk"):
            with open(os.path.join(ASSETS, "polygons", name + ".json")) as fh:
                self.assertIsInstance(json.load(fh), dict)


# ---------------------------------------------------------------------------- documents
class DocumentCrossTest(unittest.TestCase):
    """When the game's documents are present, what they name must exist here."""

    def test_sound_events_name_existing_sounds(self):
        path = os.path.join(ASSETS, "documents", "sounds.csv")
        if not os.path.exists(path):
            self.skipTest("no sounds.csv yet")
        stems = {os.path.splitext(f)[0] for d in ("sounds", "music") for f in os.listdir(os.path.join(ASSETS, d))}
        with open(path, encoding="utf-8") as fh:
            for row in fh.read().split("\n")[1:]:
                cells = row.split(";")
                if len(cells) >= 2 and cells[1].strip():
                    stem = os.path.splitext(cells[1].strip().rsplit("/", 1)[-1])[0]
                    self.assertIn(stem, stems, row)

    def test_propaganda_letters_have_posters_and_texts_have_glyphs(self):
        path = os.path.join(ASSETS, "documents", "letters_eng.csv")
        if not os.path.exists(path):
            self.skipTest("no letters yet")
        sizes = frame_sizes()
        with open(path, encoding="utf-8") as fh:
            for row in fh.read().split("\n"):
                cells = [c.strip() for c in row.split(";")]
                if cells[0] == "letter" and len(cells) > 3 and cells[2].split(":")[0] == "PROP":
                    self.assertIn(("desk", "letters/propaganda/" + cells[3]), sizes, row)

    def test_document_text_is_covered_by_the_fonts(self):
        folder = os.path.join(ASSETS, "documents")
        if not os.path.isdir(folder):
            self.skipTest("no documents yet")
        glyphs = set(chr(c) for c in parse_fnt(os.path.join(FONTS, "pagenumber.fnt"))["chars"])
        for root, _, files in os.walk(folder):
            for f in files:
                if f.endswith(".csv"):
                    with open(os.path.join(root, f), encoding="utf-8") as fh:
                        missing = set(fh.read()) - glyphs - {"\n", "\r", "\t"}
                    self.assertEqual(missing, set(), f)


class RegenerationTest(unittest.TestCase):
    """The committed assets are exactly what the generators make (only where they can run)."""

    def test_generators_reproduce_the_committed_files_byte_for_byte(self):
        import importlib.util
        import shutil
        import subprocess
        import tempfile
        if importlib.util.find_spec("numpy") is None or shutil.which("oggenc") is None:
            self.skipTest("asset generators' packages are not installed (bash scripts/setup --assets)")
        with tempfile.TemporaryDirectory() as out:
            env = dict(os.environ, OSTREVEL_ASSETS_OUT=out)
            groups = ["fonts", "atlases", "polygons", "builtin", "sounds", "music"]
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_assets.py")] + groups,
                           env=env, check=True, stdout=subprocess.DEVNULL)
            made = sorted(os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs)
            self.assertGreaterEqual(len(made), 100)
            for rel in made:
                with open(os.path.join(out, rel), "rb") as a, open(os.path.join(ASSETS, rel), "rb") as b:
                    self.assertTrue(a.read() == b.read(), "%s differs from its generator's output" % rel)


if __name__ == "__main__":
    unittest.main(verbosity=1)
