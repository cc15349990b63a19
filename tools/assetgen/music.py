"""Music: short loops for the menu, the desk, the coffee break and the intro's projector.

Every note is written into a buffer exactly one loop long and whatever rings past the end is
wrapped round to the start, so the last sample leads into the first without a seam.
"""
import os

import numpy as np

from . import audio as A
from .common import MUSIC

R = A.RATE
TAIL = 1024  # silent samples after the loop: the coder's last block is its least exact

CHORDS = {
    # name: MIDI notes of a close voicing around middle C, root first for the bass
    "Dm": [50, 62, 65, 69], "Bb": [46, 62, 65, 70], "Gm": [43, 62, 67, 70], "A7": [45, 61, 64, 67],
    "F": [41, 60, 65, 69], "Cm7": [48, 63, 67, 70], "Ab7": [44, 63, 66, 72], "Fm7": [41, 63, 68, 72],
    "G7": [43, 62, 65, 71], "Am": [45, 60, 64, 69], "E7": [40, 62, 64, 68], "G": [43, 62, 67, 71],
    "C7": [48, 64, 67, 70], "D7": [50, 60, 66, 69], "Fmaj7": [41, 64, 65, 69], "Dm7": [50, 60, 65, 69],
    "Gm7": [43, 62, 65, 70], "C9": [48, 62, 64, 70],
}


class Loop:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.bpb = beats_per_bar
        self.n = int(round(bars * beats_per_bar * self.beat * R))
        self.left = np.zeros(self.n)
        self.right = np.zeros(self.n)

    def at(self, bar, beat):
        return int(round((bar * self.bpb + beat) * self.beat * R))

    def add(self, sig, bar, beat, gain=1.0, pan=0.0):
        start = self.at(bar, beat)
        A.place(self.left, sig, start, gain * (1 - max(0.0, pan)), wrap=True)
        A.place(self.right, sig, start, gain * (1 + min(0.0, pan)), wrap=True)

    def beats(self, k):
        return k * self.beat

    def render(self, peak=0.8):
        st = np.stack([self.left, self.right])
        st = np.tanh(st / (np.max(np.abs(st)) + 1e-9) * 1.2) / np.tanh(1.2)  # gentle glue
        # The jukebox restarts a track when it reports its end, so playback starts and stops at
        # the seam: a few milliseconds of fade keep both from clicking (and the lossy coder's
        # less exact last block from showing).
        faded = np.stack([A.fade_edges(ch, ms=8) for ch in st]) * peak
        return np.concatenate([faded, np.zeros((2, TAIL))], axis=1)


def swing(beat, amount=0.16):
    """Delays every off-beat eighth: jazz phrasing."""
    frac = beat % 1.0
    return beat + (amount if abs(frac - 0.5) < 1e-6 else 0.0)


def walking_bass(loop, chords, gain=0.9, tag="walk"):
    rs = A.seeded(tag)
    for bar, name in enumerate(chords):
        root = CHORDS[name][0]
        nxt = CHORDS[chords[(bar + 1) % len(chords)]][0]
        steps = [root, root + [3, 4][rs.randint(2)], root + 7, nxt + (1 if rs.randint(2) else -1)]
        for b, m in enumerate(steps):
            loop.add(A.pluck_bass(A.midi_hz(m - 12), loop.beats(1.1)), bar, b, gain, 0.0)


def brushes(loop, tag, swung=True, gain=0.25):
    for bar in range(loop.bars):
        for b in range(loop.bpb):
            accent = 1.0 if b % 2 else 0.6
            loop.add(A.brush(loop.beats(0.9), "%s%d%d" % (tag, bar, b), accent), bar, b, gain, 0.2)
            if swung:
                loop.add(A.tick("%sr%d%d" % (tag, bar, b), 0.08, 5000, 12000), bar, swing(b + 0.5), gain * 0.5, 0.3)


def comp(loop, chords, hits=((1.5, 0.5), (3.0, 0.5)), gain=0.35, pan=-0.3, bright=0.7, swung=True):
    for bar, name in enumerate(chords):
        for beat, length in hits:
            pos = swing(beat) if swung else beat
            for m in CHORDS[name][1:]:
                loop.add(A.epiano(A.midi_hz(m), loop.beats(length + 0.8), bright), bar, pos, gain / 3, pan)


def melody(loop, notes, voice, gain=0.5, pan=0.25, swung=True):
    """notes: (bar, beat, length in beats, MIDI)."""
    for bar, beat, length, m in notes:
        pos = swing(beat) if swung else beat
        loop.add(voice(A.midi_hz(m), loop.beats(length)), bar, pos, gain, pan)


def menu_loop():
    chords = ["Dm", "Bb", "Gm", "A7", "Dm", "F", "Gm", "A7"]
    loop = Loop(72, 8)
    for bar, name in enumerate(chords):
        loop.add(A.pad([A.midi_hz(m) for m in CHORDS[name][1:]], loop.beats(4.4)), bar, 0, 0.5, 0.0)
        root = CHORDS[name][0]
        loop.add(A.pluck_bass(A.midi_hz(root - 12), loop.beats(2)), bar, 0, 0.8)
        loop.add(A.pluck_bass(A.midi_hz(root - 12), loop.beats(2)), bar, 2, 0.6)
        loop.add(A.thump(55, loop.beats(1.2), "timp%d" % bar), bar, 0, 0.7)
        loop.add(A.thump(55, loop.beats(0.8), "timpb%d" % bar), bar, 3.5, 0.35)
    tune = [(0, 0, 2, 69), (0, 2, 1, 74), (0, 3, 1, 77), (1, 0, 3, 77), (1, 3, 1, 76), (2, 0, 2, 74),
            (2, 2, 2, 70), (3, 0, 3, 73), (3, 3, 1, 69), (4, 0, 2, 74), (4, 2, 1, 77), (4, 3, 1, 81),
            (5, 0, 3, 81), (5, 3, 1, 79), (6, 0, 2, 77), (6, 2, 1, 74), (6, 3, 1, 76), (7, 0, 4, 73)]
    melody(loop, tune, lambda f, s: A.epiano(f, s + 1.0, 0.5), gain=0.45, pan=-0.2, swung=False)
    return loop.render()


def ink_and_cigarettes():
    chords = ["Cm7", "Ab7", "Fm7", "G7"] * 4
    loop = Loop(92, 16)
    walking_bass(loop, chords, tag="ink")
    brushes(loop, "ink")
    comp(loop, chords)
    tune = [(4, 0, 1.5, 72), (4, 1.5, 0.5, 75), (4, 2, 2, 79), (5, 0, 1, 80), (5, 1, 1, 78), (5, 2, 2, 75),
            (6, 0, 1.5, 77), (6, 1.5, 0.5, 75), (6, 2, 1, 72), (6, 3, 1, 68), (7, 0, 3, 71), (7, 3, 1, 67),
            (12, 0, 1, 79), (12, 1, 1, 77), (12, 2, 2, 75), (13, 0, 1.5, 78), (13, 1.5, 0.5, 75), (13, 2, 2, 72),
            (14, 0, 2, 72), (14, 2, 1, 75), (14, 3, 1, 77), (15, 0, 4, 74)]
    melody(loop, tune, A.muted_horn, gain=0.4)
    return loop.render()


def dunmarra_3():
    chords = ["Am", "Am", "Dm", "E7", "Am", "F", "Dm", "E7"] * 2
    loop = Loop(112, 16)
    rs = A.seeded("typewriter")
    for bar, name in enumerate(chords):
        root = CHORDS[name][0]
        for b, off in enumerate([0, 7, 12, 7]):  # a plucked ostinato
            loop.add(A.pluck_bass(A.midi_hz(root - 12 + off), loop.beats(0.9)), bar, b, 0.7)
        for e in range(8):  # typewriter keys as the hi-hat
            if rs.rand() < 0.8:
                loop.add(A.tick("tw%d%d" % (bar, e), 0.03, 1800, 9000), bar, e * 0.5, 0.35 if e % 2 else 0.5, 0.35)
        loop.add(A.thump(70, loop.beats(0.6), "kick%d" % bar), bar, 0, 0.6)
        loop.add(A.thump(70, loop.beats(0.6), "kick2%d" % bar), bar, 2.5, 0.4)
        loop.add(A.brush(loop.beats(0.5), "snare%d" % bar, 1.0), bar, 1, 0.45, -0.1)
        loop.add(A.brush(loop.beats(0.5), "snare2%d" % bar, 1.0), bar, 3, 0.45, -0.1)
        if bar % 8 == 7:  # the carriage bell at the end of each line
            loop.add(A.bell(2093, 0.8), bar, 3.5, 0.12, 0.4)
    comp(loop, chords, hits=((0.0, 1.5), (2.0, 1.5)), gain=0.25, pan=-0.35, bright=0.4, swung=False)
    tune = [(0, 0, 1, 76), (0, 1, 0.5, 77), (0, 1.5, 0.5, 76), (0, 2, 2, 72), (1, 0, 1, 69), (1, 1, 1, 72),
            (1, 2, 2, 76), (2, 0, 1.5, 77), (2, 1.5, 0.5, 76), (2, 2, 2, 74), (3, 0, 2, 71), (3, 2, 2, 68),
            (4, 0, 1, 76), (4, 1, 0.5, 77), (4, 1.5, 0.5, 79), (4, 2, 2, 81), (5, 0, 2, 77), (5, 2, 2, 72),
            (6, 0, 1, 74), (6, 1, 1, 77), (6, 2, 1, 76), (6, 3, 1, 74), (7, 0, 4, 71),
            (8, 0, 2, 81), (8, 2, 1, 79), (8, 3, 1, 76), (9, 0, 4, 76), (10, 0, 1, 77), (10, 1, 1, 81),
            (10, 2, 2, 77), (11, 0, 2, 76), (11, 2, 2, 80), (12, 0, 1, 81), (12, 1, 1, 79), (12, 2, 2, 76),
            (13, 0, 2, 77), (13, 2, 2, 72), (14, 0, 2, 74), (14, 2, 2, 71), (15, 0, 4, 69)]
    melody(loop, tune, A.reed, gain=0.38, pan=0.25, swung=False)
    return loop.render()


def cheap_bourbon():
    chords = ["G7", "C7", "G7", "G7", "C7", "C7", "G7", "G7", "D7", "C7", "G7", "D7"]
    loop = Loop(66, 12)
    walking_bass(loop, chords, gain=0.8, tag="bourbon")
    for bar, name in enumerate(chords):
        for b in range(4):  # slow triplet comping on the piano
            for k, sub in enumerate((0.0, 2 / 3.0)):
                for m in CHORDS[name][1:]:
                    loop.add(A.epiano(A.midi_hz(m), loop.beats(0.9), 0.5), bar, b + sub, 0.09 if k else 0.13, -0.3)
            loop.add(A.brush(loop.beats(1.0), "bb%d%d" % (bar, b), 1.0 if b % 2 else 0.5), bar, b, 0.2, 0.2)
    tune = [(0, 1, 1, 70), (0, 2, 2, 67), (1, 0, 1, 70), (1, 1, 1, 72), (1, 2, 2, 70), (2, 0, 3, 67),
            (4, 1, 1, 70), (4, 2, 1, 72), (4, 3, 1, 75), (5, 0, 3, 72), (6, 0, 1, 70), (6, 1, 2, 67),
            (8, 0, 2, 74), (8, 2, 2, 72), (9, 0, 2, 70), (9, 2, 2, 67), (10, 0, 3, 67), (11, 0, 2, 66),
            (11, 2, 2, 69)]
    melody(loop, tune, A.muted_horn, gain=0.4, pan=0.3, swung=False)
    glass = A.bell(3136, 0.6) * 0.2 + A.bell(4186, 0.6) * 0.1
    loop.add(glass, 11, 1.0, 0.3, 0.5)
    return loop.render()


def coffee():
    chords = ["Fmaj7", "Dm7", "Gm7", "C9"] * 4
    loop = Loop(120, 16)
    walking_bass(loop, chords, gain=0.8, tag="coffee")
    brushes(loop, "coffee", gain=0.22)
    comp(loop, chords, hits=((0.0, 0.5), (1.5, 0.5), (3.0, 0.5)), gain=0.3, bright=0.9)
    tune = [(0, 0, 1, 72), (0, 1, 1, 76), (0, 2, 2, 77), (1, 0, 1, 74), (1, 1, 1, 72), (1, 2, 2, 69),
            (2, 0, 1, 70), (2, 1, 1, 74), (2, 2, 2, 77), (3, 0, 3, 76), (4, 0, 1, 77), (4, 1, 1, 79),
            (4, 2, 2, 81), (5, 0, 2, 77), (5, 2, 2, 74), (6, 0, 2, 74), (6, 2, 1, 72), (6, 3, 1, 70),
            (7, 0, 4, 72), (12, 0, 1, 81), (12, 1, 1, 79), (12, 2, 2, 77), (13, 0, 2, 74), (13, 2, 2, 77),
            (14, 0, 2, 79), (14, 2, 2, 76), (15, 0, 4, 77)]
    melody(loop, tune, lambda f, s: A.epiano(f, s + 0.5, 1.2), gain=0.4, pan=0.3)
    return loop.render()


def projector():
    seconds = 10.0
    loop = Loop(60 * 24, int(seconds * 24), beats_per_bar=1)  # one "beat" per film frame
    rs = A.seeded("projector")
    for k in range(loop.bars):
        loop.add(A.tick("sh%d" % (k % 48), 0.012, 900, 5000), k, 0, 0.6 + 0.2 * rs.rand(), 0.0)
        if k % 2 == 0:
            loop.add(A.tick("cl%d" % (k % 24), 0.008, 3000, 10000), k, 0.5, 0.25, 0.1)
    t = np.arange(loop.n) / R
    hum = 0.12 * np.sin(2 * np.pi * 50 * t) + 0.05 * np.sin(2 * np.pi * 100 * t) + 0.03 * np.sin(2 * np.pi * 150 * t)
    hiss = A.band(A.noise(loop.n / R, "hiss"), 2000, 9000) * 0.05
    flutter = 1 + 0.15 * np.sin(2 * np.pi * 0.5 * t)  # whole cycles in 10 s: seamless
    loop.left += (hum + hiss) * flutter
    loop.right += (hum + hiss * 0.8) * flutter
    return loop.render(peak=0.5)


TRACKS = [
    ("dunmarra_menu-loop", menu_loop),
    ("ink_and_cigarettes", ink_and_cigarettes),
    ("dunmarra_3", dunmarra_3),
    ("cheap_bourbun_and_a_broken_glass", cheap_bourbon),
    ("dunmarra_coffee_1", coffee),
    ("projector", projector),
]


def build():
    for serial, (name, make) in enumerate(TRACKS, start=1976):
        A.write_ogg(os.path.join(MUSIC, name + ".ogg"), make(), serial)
