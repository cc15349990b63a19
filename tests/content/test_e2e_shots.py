#!/usr/bin/env python3
"""The end-to-end scripts' screenshot comparison (tests/e2e/shots.py) has teeth: against a
picture, the same picture passes and so does one with noise and a sprite a few pixels off,
while a blank, black, shifted or wrongly scaled screen fails. Checked on a generated picture
and on every kept reference; the window dump reader and the command are checked too."""
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.environ.get("OSTREVEL_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import shots  # noqa: E402  (it re-runs under Debian's python3 when PIL is missing)
from PIL import Image, ImageChops, ImageDraw  # noqa: E402

REFERENCES = os.path.join(ROOT, "tests", "e2e", "reference")


def scene(seed=7, sprite_at=(300, 120)):
    """A drawn screen: a gradient, paper-coloured boxes, and a small sprite."""
    rnd = random.Random(seed)
    image = Image.linear_gradient("L").resize((480, 270)).convert("RGB")
    draw = ImageDraw.Draw(image)
    for _ in range(14):
        x, y = rnd.randrange(0, 440), rnd.randrange(0, 240)
        w, h = rnd.randrange(30, 140), rnd.randrange(20, 90)
        draw.rectangle([x, y, x + w, y + h], fill=tuple(rnd.randrange(256) for _ in range(3)))
    x, y = sprite_at
    draw.ellipse([x, y, x + 24, y + 24], fill=(240, 30, 30))
    return image


def noisy(image, amount=12, seed=3):
    rnd = random.Random(seed)
    noise = Image.frombytes("L", image.size, bytes(rnd.randrange(2 * amount + 1) for _ in range(image.size[0] * image.size[1])))
    return ImageChops.add(ImageChops.subtract(image, Image.merge("RGB", [noise] * 3)),
                          Image.new("RGB", image.size, (amount,) * 3))


def shifted(image, dx, dy):
    out = Image.new("RGB", image.size, (0, 0, 0))
    out.paste(image, (dx, dy))
    return out


def quarter(image):
    """The right picture drawn at half size in a corner (a viewport gone wrong)."""
    out = Image.new("RGB", image.size, (0, 0, 0))
    out.paste(image.resize((image.size[0] // 2, image.size[1] // 2)), (0, 0))
    return out


def mean_colour(image):
    return Image.new("RGB", image.size, image.resize((1, 1), Image.BOX).getpixel((0, 0)))


def fails(image):
    return [("black", Image.new("RGB", image.size, (0, 0, 0))),
            ("blank in its mean colour", mean_colour(image)),
            ("shifted right by a tenth", shifted(image, 48, 0)),
            ("shifted down by a fifth", shifted(image, 0, 54)),
            ("drawn at half size", quarter(image))]


def xwd_bytes(image, byte_order=0):
    """A TrueColor 32-bit window dump of `image`, as xwd writes one."""
    w, h = image.size
    name = b"shot\x00"
    header = struct.pack(">25I", 100 + len(name), 7, 2, 24, w, h, 0, byte_order, 32, byte_order, 32, 32,
                         4 * w, 4, 0xFF0000, 0xFF00, 0xFF, 8, 256, 0, w, h, 0, 0, 0)
    raw = image.convert("RGB").tobytes("raw", "BGRX" if byte_order == 0 else "XRGB")
    return header + name + raw


class Comparison(unittest.TestCase):
    def check_teeth(self, reference):
        self.assertTrue(shots.is_drawn(reference))
        self.assertIsNone(shots.compare(reference, reference))
        self.assertIsNone(shots.compare(noisy(reference), reference), "noise")
        for name, wrong in fails(reference):
            with self.subTest(wrong=name):
                self.assertIsNotNone(shots.compare(wrong, reference))

    def test_a_generated_screen(self):
        picture = scene()
        self.check_teeth(picture)
        # An animation a little further along: the sprite a few pixels off.
        self.assertIsNone(shots.compare(scene(sprite_at=(306, 124)), picture))
        # Another screen altogether.
        self.assertIsNotNone(shots.compare(scene(seed=8), picture))

    def test_every_kept_reference(self):
        names = sorted(n for n in os.listdir(REFERENCES) if n.endswith(".png"))
        self.assertTrue(names, "no reference pictures are kept")
        for name in names:
            with self.subTest(reference=name):
                with Image.open(os.path.join(REFERENCES, name)) as kept:
                    reference = kept.convert("RGB")
                self.assertEqual(reference.size[0], shots.REFERENCE_WIDTH)
                self.check_teeth(reference)

    def test_a_larger_window_compares_at_the_reference_size(self):
        picture = scene()
        self.assertIsNone(shots.compare(picture.resize((960, 540), Image.NEAREST), picture))
        # A window of other proportions squeezes the picture: that is a difference.
        squeezed = Image.new("RGB", (480, 360))
        squeezed.paste(picture, (0, 45))
        self.assertIsNotNone(shots.compare(squeezed, picture))


class WindowDumps(unittest.TestCase):
    def test_both_byte_orders_read_back(self):
        picture = scene()
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "shot.xwd")
            for order in (0, 1):
                with self.subTest(byte_order=order):
                    with open(path, "wb") as f:
                        f.write(xwd_bytes(picture, order))
                    self.assertEqual(list(shots.read_xwd(path).getdata()), list(picture.getdata()))

    def test_a_cut_dump_is_an_error(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "shot.xwd")
            with open(path, "wb") as f:
                f.write(xwd_bytes(scene())[:5000])
            with self.assertRaisesRegex(shots.ShotError, "cut short"):
                shots.read_xwd(path)


class Command(unittest.TestCase):
    def run_shots(self, *args):
        return subprocess.run([sys.executable, os.path.join(ROOT, "tests", "e2e", "shots.py"), *args],
                              capture_output=True, text=True)

    def test_update_then_check_and_what_a_failure_keeps(self):
        with tempfile.TemporaryDirectory() as d:
            dump, reference = os.path.join(d, "shot.xwd"), os.path.join(d, "ref", "menu.png")
            thumbnail, keep = os.path.join(d, "thumbs", "menu.png"), os.path.join(d, "kept")
            with open(dump, "wb") as f:
                f.write(xwd_bytes(scene().resize((960, 640))))

            missing = self.run_shots("check", reference, keep, "menu", dump)
            self.assertEqual(missing.returncode, 1)
            self.assertIn("no reference picture", missing.stderr)
            self.assertIn("E2E_UPDATE_REFERENCES=1", missing.stderr)

            self.assertEqual(self.run_shots("update", reference, thumbnail, dump).returncode, 0)
            for path, size in ((reference, (480, 320)), (thumbnail, (240, 160))):
                with Image.open(path) as written:
                    self.assertEqual(written.size, size)
            self.assertEqual(self.run_shots("check", reference, keep, "menu", dump).returncode, 0)
            again = os.path.join(d, "again")
            self.assertEqual(self.run_shots("thumbnails", os.path.dirname(reference), again).returncode, 0)
            with Image.open(os.path.join(again, "menu.png")) as made:
                self.assertEqual(made.size, (240, 160))

            # A blinking screen: one look of several alike is enough; none alike fails.
            blink = os.path.join(d, "blink.xwd")
            with open(blink, "wb") as f:
                f.write(xwd_bytes(Image.new("RGB", (960, 640), (0, 0, 0))))
            self.assertEqual(self.run_shots("check", reference, keep, "menu", blink, dump, blink).returncode, 0)
            with open(dump, "wb") as f:
                f.write(xwd_bytes(shifted(scene(), 48, 0).resize((960, 640))))
            wrong = self.run_shots("check", reference, keep, "menu", blink, dump)
            self.assertEqual(wrong.returncode, 1)
            self.assertIn("none of 2 frames is alike", wrong.stderr)
            self.assertIn("cells with something in them differ", wrong.stderr)
            for kept in ("menu.actual.png", "menu.diff.png"):
                self.assertIn(os.path.join(keep, kept), wrong.stderr)
                self.assertTrue(os.path.exists(os.path.join(keep, kept)))

            with open(dump, "wb") as f:
                f.write(xwd_bytes(Image.new("RGB", (480, 270), (0, 0, 0))))
            self.assertEqual(self.run_shots("update", reference, thumbnail, dump).returncode, 1)


if __name__ == "__main__":
    unittest.main()
