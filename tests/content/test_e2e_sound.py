#!/usr/bin/env python3
"""The end-to-end scripts' sound checks (tests/e2e/sounds.py) on small generated recordings:
silence fails, a tone passes, music that stops fails, a looping track is found to the sample,
and a sound is found only near the moment it was marked at, under loud looping music too; a
named sound file is found by its own samples under music that does not loop, its faint tail
under music in the tail's band too, and nothing else (a sound cut short, inverted, another) is
taken for it; the reader takes what OpenAL Soft's wave writer leaves, closed or not."""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.environ.get("OSTREVEL_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import sounds  # noqa: E402

RATE = 8000
TRACK = 1.5
FLOAT_GUID_TAIL = b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"


def signal(seconds, *parts):
    """Mono samples: each part (amplitude, hertz, from, to) is a sine between two times."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        out.append(sum(a * math.sin(2 * math.pi * f * t) for a, f, t0, t1 in parts if t0 <= t < t1))
    return out


def write_wave(path, mono, channels=2, kind="float", closed=True):
    """kind: "float" (32-bit, extensible header, as the wave writer writes) or "pcm16"."""
    frames = [v for v in mono for _ in range(channels)]
    if kind == "float":
        data = struct.pack(f"<{len(frames)}f", *frames)
        bits = 32
        fmt = struct.pack("<HHIIHHHHI", 0xFFFE, channels, RATE, RATE * channels * 4, channels * 4, bits,
                          22, bits, 3)
        fmt += struct.pack("<H", 3) + FLOAT_GUID_TAIL  # sub-format 3 (float) in its GUID
    else:
        data = struct.pack(f"<{len(frames)}h", *(max(-32768, min(32767, round(v * 32767))) for v in frames))
        bits = 16
        fmt = struct.pack("<HHIIHH", 1, channels, RATE, RATE * channels * 2, channels * 2, bits)
    size = len(data) if closed else 0xFFFFFFFF
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 0xFFFFFFFF if not closed else 4 + 8 + len(fmt) + 8 + len(data)))
        f.write(b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", size) + data)
    return 12 + 8 + len(fmt) + 8  # where the samples start


class Fixtures(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def recording(self, mono, **kind):
        path = os.path.join(self.dir.name, "capture.wav")
        self.offset = write_wave(path, mono, **kind)
        return sounds.Recording(path)

    def marks(self, recording, **times):
        """Marks as a script writes them: the file's size at each time."""
        return {name: (self.offset + round(t * RATE) * recording.frame_bytes, t) for name, t in times.items()}


class Reading(Fixtures):
    def test_formats_and_unclosed_files_read_alike(self):
        tone = signal(2, (0.5, 440, 0, 2))
        for kind in ({"kind": "float"}, {"kind": "pcm16"}, {"kind": "float", "closed": False},
                     {"kind": "pcm16", "channels": 1}):
            with self.subTest(**kind):
                r = self.recording(tone, **kind)
                self.assertEqual(r.rate, RATE)
                self.assertAlmostEqual(r.seconds, 2.0, places=3)
                self.assertAlmostEqual(r.rms(0.5, 1.5), 0.5 / math.sqrt(2), places=2)

    def test_a_mark_is_placed_by_the_size_the_file_had(self):
        r = self.recording(signal(3))
        self.assertAlmostEqual(r.time_of(self.offset + int(1.5 * RATE) * r.frame_bytes), 1.5)
        self.assertEqual(r.time_of(10), 0)  # header not yet complete: the start

    def test_what_is_not_a_recording_is_named(self):
        path = os.path.join(self.dir.name, "broken.wav")
        for content in (b"", b"RIFF\x00\x00\x00\x00WAVEdata", b"OggS" + bytes(40)):
            with open(path, "wb") as f:
                f.write(content)
            with self.subTest(content=content[:8]), self.assertRaisesRegex(sounds.SoundError, "broken.wav"):
                sounds.Recording(path)


class Checks(Fixtures):
    def test_silence_fails_and_a_tone_passes(self):
        cases = [("silence", signal(4), False), ("tone", signal(4, (0.2, 440, 0, 4)), True),
                 ("a whisper", signal(4, (0.002, 440, 0, 4)), False)]
        for name, mono, heard in cases:
            with self.subTest(name):
                r = self.recording(mono)
                marks = self.marks(r, menu=0.2, menu_left=3.8)
                ok, lines = sounds.run_checks(r, marks, ["audible", "music", "menu", "menu_left"])
                self.assertEqual(ok, heard, lines)

    def test_music_that_stops_inside_the_span_fails(self):
        # A track that ends at 3 s and does not start again.
        r = self.recording(signal(6, (0.2, 330, 0, 3)))
        self.assertTrue(sounds.run_checks(r, self.marks(r, a=0.2, b=2.8), ["music", "a", "b"])[0])
        ok, lines = sounds.run_checks(r, self.marks(r, a=0.2, b=5.8), ["music", "a", "b"])
        self.assertFalse(ok)
        self.assertIn("quietest second", lines[0])

    def test_an_effect_is_found_only_near_its_mark(self):
        # Quiet music all along and a short loud sound at 3 s.
        r = self.recording(signal(6, (0.02, 220, 0, 6), (0.5, 1000, 3.0, 3.12)))
        for mark, found in ((3.0, True), (2.9, True), (1.5, False), (4.5, False)):
            with self.subTest(mark=mark):
                ok, lines = sounds.run_checks(r, self.marks(r, press=mark), ["effect", "press"])
                self.assertEqual(ok, found, lines)

    def test_an_effect_in_silence_must_still_be_heard(self):
        r = self.recording(signal(4, (0.003, 1000, 2.0, 2.12)))
        self.assertFalse(sounds.run_checks(r, self.marks(r, press=2.0), ["effect", "press"])[0])

    def looping(self, rounds, burst_at=None, burst=0.1, seconds=None):
        """Loud noise music: one 1.5 s track played `rounds` times, 13 ms apart, and perhaps a
        short quiet sound over it."""
        rnd = random.Random(5)
        track = [rnd.uniform(-0.52, 0.52) for _ in range(int(TRACK * RATE))]
        mono = []
        for _ in range(rounds):
            mono += track + [0.0] * int(0.013 * RATE)
        mono += [0.0] * max(0, int((seconds or 0) * RATE) - len(mono))
        if burst_at is not None:
            tone = signal(0.12, (burst, 1000, 0, 0.12))
            start = int(burst_at * RATE)
            mono[start:start + len(tone)] = [a + b for a, b in zip(mono[start:start + len(tone)], tone)]
        return self.recording(mono)

    def test_a_looping_track_is_found_and_taken_away_under_an_effect(self):
        r = self.looping(5, burst_at=5.0)
        marks = self.marks(r, start=0.0, end=7.0, press=5.0, elsewhere=3.5)
        ok, lines = sounds.run_checks(r, marks, ["loop", "start", "end", str(TRACK)])
        self.assertTrue(ok, lines)
        self.assertIn(f"{TRACK + 0.013:.3f} s earlier", lines[0])
        # Under music three times as loud, the sound is found only with the music taken away.
        self.assertFalse(sounds.run_checks(r, marks, ["effect", "press"])[0])
        loop = ["loop", "start", "end", str(TRACK)]
        for mark, found in (("press", True), ("elsewhere", False)):
            with self.subTest(mark=mark):
                ok, lines = sounds.run_checks(r, marks, loop + ["effect", mark])
                self.assertEqual(ok, found, lines)
                self.assertIn("looping music taken away", lines[1])

    def test_what_does_not_repeat_is_no_loop(self):
        rnd = random.Random(9)
        r = self.recording([rnd.uniform(-0.5, 0.5) for _ in range(7 * RATE)])
        marks = self.marks(r, start=0.0, end=7.0)
        ok, lines = sounds.run_checks(r, marks, ["loop", "start", "end", str(TRACK)])
        self.assertFalse(ok, lines)
        short = self.marks(r, start=0.0, end=3.0)
        self.assertIn("too short", sounds.run_checks(r, short, ["loop", "start", "end", str(TRACK)])[1][0])

    def test_where_the_music_stops_it_is_not_taken_for_an_effect(self):
        # The music ends at 6.05 s; the difference after it is the earlier round itself.
        r = self.looping(4, seconds=8)
        marks = self.marks(r, start=0.0, end=5.5, stop=5.9)
        ok, lines = sounds.run_checks(r, marks, ["loop", "start", "end", str(TRACK), "effect", "stop"])
        self.assertFalse(ok, lines)
        self.assertNotIn("taken away", lines[1])

    def test_unknown_marks_and_checks_are_errors(self):
        r = self.recording(signal(2))
        with self.assertRaisesRegex(sounds.SoundError, "no mark named 'nowhere'"):
            sounds.run_checks(r, {}, ["effect", "nowhere"])
        with self.assertRaisesRegex(sounds.SoundError, "unknown check 'loud'"):
            sounds.run_checks(r, {}, ["loud"])

    def test_the_command_reports_each_check_and_fails_on_any(self):
        path = os.path.join(self.dir.name, "capture.wav")
        offset = write_wave(path, signal(4, (0.2, 440, 0, 2)), channels=1, kind="pcm16")
        marks = os.path.join(self.dir.name, "marks")
        with open(marks, "w") as f:
            f.write(f"menu {offset} 1.000\nmenu_left {offset + 2 * int(3.5 * RATE)} 4.500\n")
        script = os.path.join(ROOT, "tests", "e2e", "sounds.py")
        ok = subprocess.run([sys.executable, script, "check", path, marks, "audible"],
                            capture_output=True, text=True)
        self.assertEqual(ok.returncode, 0, ok.stderr)
        self.assertIn("ok: the recording is audible", ok.stdout)
        bad = subprocess.run([sys.executable, script, "check", path, marks, "audible", "music", "menu", "menu_left"],
                             capture_output=True, text=True)
        self.assertEqual(bad.returncode, 1)
        self.assertIn("FAILED: music menu..menu_left", bad.stdout)


class Heard(Fixtures):
    """`heard AT WAV`: an effect file's own samples near a mark, under music that does not loop."""

    def effect(self, seed):
        """A 0.25 s rustle of seeded noise, as the game's effects are made, written as a file
        (at this low rate a shorter one has too few samples to tell from the music)."""
        rnd = random.Random(seed)
        n = int(0.25 * RATE)
        mono = [rnd.uniform(-0.7, 0.7) * math.exp(-4 * i / n) for i in range(n)]
        path = os.path.join(self.dir.name, f"effect{seed}.wav")
        write_wave(path, mono, channels=1, kind="pcm16")
        return path, mono

    def over_music(self, effect, at, gain):
        """Six seconds of loud music with tones above and below the comparison's cut, and the
        effect at `at` seconds times `gain` (none when `at` is None)."""
        mono = signal(6, (0.3, 220, 0, 6), (0.15, 2500, 0, 6), (0.1, 3100, 1, 5))
        if at is not None:
            start = int(at * RATE)
            for i, v in enumerate(effect):
                mono[start + i] += gain * v
        return mono

    def test_an_effect_is_heard_by_its_own_samples_only_near_its_mark(self):
        path, effect = self.effect(1)
        other, other_samples = self.effect(2)
        cases = [  # what plays at 3 s, the file looked for, the mark, heard
            ("the effect", effect, 0.6, path, 3.0, True),
            ("the effect, marked late", effect, 0.6, path, 3.4, True),
            ("the effect, marked early", effect, 0.6, path, 2.2, True),
            ("the effect, marked far off", effect, 0.6, path, 4.6, False),
            ("nothing but music", None, 0.6, path, 3.0, False),
            ("another effect", other_samples, 0.6, path, 3.0, False),
            ("the effect inverted", effect, -0.6, path, 3.0, False),
            ("the effect, barely", effect, 0.05, path, 3.0, False),
            ("the effect cut short", effect[:len(effect) // 8], 0.6, path, 3.0, False),
        ]
        for name, plays, gain, file, mark, heard in cases:
            with self.subTest(name):
                r = self.recording(self.over_music(plays, None if plays is None else 3.0, gain))
                ok, lines = sounds.run_checks(r, self.marks(r, act=mark), ["heard", "act", file])
                self.assertEqual(ok, heard, lines)
                if heard:
                    self.assertIn("fits best at 3.00 s", lines[0])

    def test_a_faint_tail_under_music_in_its_band_is_heard_as_far_as_the_music_lets_it_be_told(self):
        """A loud short burst and a long faint 2.5 kHz ring, under music playing around 2.5 kHz:
        the ring's parts fit the recording anywhere by a wide margin, so where the sound plays
        they may stray from the burst's gain by more than half and it is still the sound."""
        rnd = random.Random(3)
        n = int(0.25 * RATE)
        head = n // 10
        ring = 0.7 * math.sqrt(2 * head / (n - head))
        mono = [rnd.uniform(-0.7, 0.7) if i < head else ring * math.sin(2 * math.pi * 2500 * i / RATE)
                for i in range(n)]
        path = os.path.join(self.dir.name, "ring.wav")
        write_wave(path, mono, channels=1, kind="pcm16")
        music_rnd = random.Random(103)
        tones = [(0.1 * music_rnd.uniform(0.5, 1), music_rnd.uniform(2400, 2600), music_rnd.uniform(0, 6.28))
                 for _ in range(12)]
        music = [sum(a * math.sin(2 * math.pi * f * i / RATE + ph) for a, f, ph in tones) for i in range(6 * RATE)]
        for i, v in enumerate(mono):
            music[3 * RATE + i] += 0.6 * v
        r = self.recording(music)
        ok, lines = sounds.run_checks(r, self.marks(r, act=3.0), ["heard", "act", path])
        self.assertTrue(ok, lines)
        self.assertIn("fits best at 3.00 s", lines[0])
        parts = [float(v) for v in lines[0].split("(parts ")[1].split(",")[0].split()]
        self.assertGreater((max(parts) - min(parts)) / (sum(parts) / len(parts)), sounds.HEARD_MAX_SPREAD)

    def test_a_file_at_another_rate_or_near_the_end_is_named(self):
        path, effect = self.effect(1)
        r = self.recording(self.over_music(effect, 3.0, 0.6))
        self.assertIn("too near the recording's ends",
                      sounds.run_checks(r, self.marks(r, act=5.9), ["heard", "act", path])[1][0])
        fast = os.path.join(self.dir.name, "fast.wav")
        with open(path, "rb") as f:
            data = bytearray(f.read())
        data[24:28] = struct.pack("<I", RATE * 2)  # the format's rate
        with open(fast, "wb") as f:
            f.write(data)
        self.assertIn(f"at {RATE * 2} Hz", sounds.run_checks(r, self.marks(r, act=3.0), ["heard", "act", fast])[1][0])


if __name__ == "__main__":
    unittest.main()
