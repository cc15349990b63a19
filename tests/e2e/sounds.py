#!/usr/bin/python3
"""Checks on what the program played, as OpenAL Soft's wave writer recorded it.

The writer mixes in real time from the moment the program opens its device, so the length
of the recording when a script marks a moment (an action, a screen seen) is where that
moment lies in it: a mark is "name bytes seconds", the file's size then and, for people, the
seconds since the program started.

  sounds.py check WAV MARKS CHECK...    exit 0 when every check holds; else say which did not
    audible             the recording is not silent
    music FROM TO       sound throughout the span from mark FROM to mark TO, every second of it
    loop FROM TO LENGTH the span's music starts again after a track of LENGTH seconds: the end
                        of the span is the same sound as one repeat earlier, to the sample
    effect AT           a sound starts near mark AT: the level rises well over what came before.
                        After a loop check, the looping music is taken away first (the recording
                        less itself one repeat earlier), so an effect is heard under loud music
    heard AT WAV        the sound file WAV plays near mark AT: its samples are found in the
                        recording there, under whatever else plays (music that does not loop
                        included), by how much of the recording they account for at one offset

A track that loops through OpenAL plays the same samples every time round, so once the repeat
is found the music cancels exactly and only what was played over it remains.
"""
import math
import operator
import statistics
import struct
import sys
from array import array

BLOCK_SECONDS = 0.01
AUDIBLE_RMS = 0.003    # about -50 dBFS over the whole recording
MUSIC_RMS = 0.005      # the quietest second of a span with music in it
MUSIC_SETTLE = 0.5     # the span starts this long after its mark: the track starts then
MUSIC_WINDOW = 1.0
EFFECT_BEFORE = (-1.2, -0.3)  # the level before an action, from its mark
EFFECT_AFTER = (-0.25, 0.75)  # where the action's sound must be
EFFECT_RISE = 2.0      # the loudest block after, against the typical block before
EFFECT_MIN_RMS = 0.01  # and at least this loud
HEARD_WINDOW = (-0.5, 1.0)  # where a named sound may start, from its mark
HEARD_MIN_GAIN = 0.15  # the sound's level in the recording against its file's, at least
HEARD_PROMINENCE = 150.0  # its fit at the best offset against the typical offset's, at least
HEARD_HIGHPASS = 1500  # Hz: what is compared lies above this
HEARD_PARTS = 4        # the file's parts, each of which must fit at the same gain
HEARD_MAX_SPREAD = 0.5  # the parts' gains, highest less lowest, against their mean, at most,
HEARD_PART_NOISE = 3.0  # unless each part's distance from the mean is within this many of its
                        # own chance fits' spreads (what the music alone gives that part)
LOOP_SEARCH = (-0.25, 0.75)  # the repeat, around the track's length: the next round starts late
LOOP_COMPARE = 2.0     # seconds at the span's end compared with one repeat earlier
LOOP_MATCH = 0.01      # their difference's energy against the music's, at most (-20 dB)
COARSE = 16            # the repeat is looked for over means of this many frames, then refined


class SoundError(Exception):
    pass


class Wave:
    """A RIFF/WAVE file's format and samples (in -1..1, channels interleaved)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
            raise SoundError(f"{path}: not a RIFF/WAVE file")
        fmt = None
        body = None
        at = 12
        while at + 8 <= len(data):
            chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
            start = at + 8
            if chunk == b"fmt ":
                fmt = data[start:start + size]
            elif chunk == b"data":
                # A writer that was not closed leaves the size it started with (0 or all ones):
                # the samples then run to the end of the file.
                end = len(data) if size in (0, 0xFFFFFFFF) else min(len(data), start + size)
                body = (start, end)
                break
            at = start + size + (size & 1)
        if fmt is None or len(fmt) < 16 or body is None:
            raise SoundError(f"{path}: no format or no data chunk")
        tag, self.channels, self.rate, _, self.block_align, bits = struct.unpack("<HHIIHH", fmt[:16])
        if tag == 0xFFFE and len(fmt) >= 26:
            tag = struct.unpack("<H", fmt[24:26])[0]  # the sub-format's first two bytes
        if self.channels == 0 or self.rate == 0 or self.block_align == 0:
            raise SoundError(f"{path}: a format of {self.channels} channels at {self.rate} Hz")
        self.data_offset = body[0]
        raw = data[body[0]:body[1] - (body[1] - body[0]) % self.block_align]
        self.samples = decode(raw, tag, bits, path)


class Recording:
    """A wave file reduced to its level: the RMS of every BLOCK_SECONDS, all channels."""

    def __init__(self, path):
        wave = Wave(path)
        self.channels, self.rate, self.samples = wave.channels, wave.rate, wave.samples
        self.frame_bytes = wave.block_align
        self.data_offset = wave.data_offset
        self.seconds = len(self.samples) / self.channels / self.rate
        per_block = max(1, round(BLOCK_SECONDS * self.rate)) * self.channels
        self.block_seconds = per_block / self.channels / self.rate
        self.levels = []
        for i in range(0, len(self.samples) - per_block + 1, per_block):
            block = self.samples[i:i + per_block]
            self.levels.append(math.sqrt(sum(map(operator.mul, block, block)) / per_block))

    def time_of(self, size):
        """Where in the recording a file size seen while it was written falls, in seconds."""
        return max(0, size - self.data_offset) / self.frame_bytes / self.rate

    def blocks(self, start, end):
        first = max(0, int(start / self.block_seconds))
        last = min(len(self.levels), int(end / self.block_seconds))
        return self.levels[first:last]

    def rms(self, start, end):
        levels = self.blocks(start, end)
        return math.sqrt(sum(v * v for v in levels) / len(levels)) if levels else 0.0

    def means(self, first, count, step):
        """The first channel from frame `first`, `count` means of `step` frames each."""
        s, ch = self.samples, self.channels
        return [sum(s[(first + k * step + j) * ch] for j in range(step)) / step for k in range(count)]

    def residual_blocks(self, start, end, lag):
        """Levels of the recording less itself `lag` frames earlier, all channels."""
        per_block = max(1, round(BLOCK_SECONDS * self.rate)) * self.channels
        first = max(0, int(start / self.block_seconds)) * per_block
        last = min(len(self.levels), int(end / self.block_seconds)) * per_block
        back = lag * self.channels
        levels = []
        for i in range(max(first, back), last, per_block):
            now, then = self.samples[i:i + per_block], self.samples[i - back:i - back + per_block]
            levels.append(math.sqrt(sum((a - b) ** 2 for a, b in zip(now, then)) / per_block))
        return levels


def find_repeat(recording, end, length):
    """(lag in frames, difference energy / energy) of the best repeat of the LOOP_COMPARE seconds
    before `end`, looked for around `length` seconds earlier."""
    rate = recording.rate
    start = round((end - LOOP_COMPARE) * rate)
    lo = round((length + LOOP_SEARCH[0]) * rate / COARSE)
    hi = round((length + LOOP_SEARCH[1]) * rate / COARSE)
    count = round(LOOP_COMPARE * rate / COARSE)
    now = recording.means(start, count, COARSE)
    earlier = recording.means(start - hi * COARSE, count + hi - lo, COARSE)

    def distance(a, b):
        return sum((x - y) ** 2 for x, y in zip(a, b))

    coarse = min(range(lo, hi), key=lambda lag: distance(now, earlier[hi - lag:hi - lag + count]))
    s, ch = recording.samples, recording.channels
    frames = range(start, round(end * rate))
    first = [s[i * ch] for i in frames]

    def full(lag):
        return distance(first, (s[(i - lag) * ch] for i in frames))

    lag = min(range((coarse - 2) * COARSE, (coarse + 2) * COARSE + 1), key=full)
    energy = sum(v * v for v in first)
    return lag, (full(lag) / energy if energy else 1.0)


def decode(raw, tag, bits, path):
    """Samples in -1..1, channels interleaved."""
    if tag == 3 and bits in (32, 64):
        samples = array("f" if bits == 32 else "d")
        samples.frombytes(raw)
        if sys.byteorder == "big":
            samples.byteswap()
        return samples
    if tag == 1 and bits in (8, 16, 32):
        ints = array({8: "B", 16: "h", 32: "i"}[bits])
        ints.frombytes(raw)
        if sys.byteorder == "big" and bits > 8:
            ints.byteswap()
        if bits == 8:
            return array("d", ((v - 128) / 128 for v in ints))
        scale = float(1 << (bits - 1))
        return array("d", (v / scale for v in ints))
    if tag == 1 and bits == 24:
        return array("d", (int.from_bytes(raw[i:i + 3], "little", signed=True) / 8388608.0
                           for i in range(0, len(raw) - 2, 3)))
    raise SoundError(f"{path}: unsupported sample format (tag {tag}, {bits} bits)")


def read_marks(path):
    marks = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3:
                marks[parts[0]] = (int(parts[1]), float(parts[2]))
    return marks


def check_audible(recording):
    level = recording.rms(0, recording.seconds)
    if level <= AUDIBLE_RMS:
        return False, f"the recording is silent (RMS {level:.4f} over {recording.seconds:.1f} s)"
    return True, f"the recording is audible (RMS {level:.4f} over {recording.seconds:.1f} s)"


def check_music(recording, start, end, what):
    start += MUSIC_SETTLE
    if end - start < MUSIC_WINDOW:
        return False, f"{what}: the span {start:.1f}-{end:.1f} s is too short to hear music in"
    if end > recording.seconds:
        return False, (f"{what}: the span ends at {end:.1f} s, after the recording "
                       f"({recording.seconds:.1f} s)")
    windows = []
    t = start
    while t + MUSIC_WINDOW <= end + 1e-9:
        windows.append((recording.rms(t, t + MUSIC_WINDOW), t))
        t += MUSIC_WINDOW / 2
    quietest, at = min(windows)
    summary = (f"{what}: RMS {recording.rms(start, end):.4f} from {start:.1f} s to {end:.1f} s, "
               f"quietest second {quietest:.4f} at {at:.1f} s")
    if quietest <= MUSIC_RMS:
        return False, summary + f" (silent: at most {MUSIC_RMS})"
    return True, summary


def check_loop(recording, start, end, length, what):
    """(held, line, the repeat in frames or None)."""
    start += MUSIC_SETTLE
    if end > recording.seconds:
        return False, f"{what}: the span ends after the recording", None
    if end - LOOP_COMPARE - length - LOOP_SEARCH[1] < start:
        return False, (f"{what}: the span {start:.1f}-{end:.1f} s is too short to hear a track of "
                       f"{length} s start again"), None
    lag, difference = find_repeat(recording, end, length)
    decibels = 10 * math.log10(difference) if difference > 0 else float("-inf")
    summary = (f"{what}: the last {LOOP_COMPARE:.0f} s repeat what played {lag / recording.rate:.3f} s "
               f"earlier, differing by {decibels:.1f} dB")
    if difference > LOOP_MATCH:
        return False, summary + f" (no repeat: at most {10 * math.log10(LOOP_MATCH):.0f} dB)", None
    return True, summary, (lag, start)


def check_effect(recording, at, what, loop=None):
    windows = [(at + a, at + b) for a, b in (EFFECT_BEFORE, EFFECT_AFTER)]
    before, after = (recording.blocks(a, b) for a, b in windows)
    if loop and before and after and windows[0][0] - loop[0] / recording.rate >= loop[1]:
        residual = [recording.residual_blocks(a, b, loop[0]) for a, b in windows]
        # Only while the music goes on repeating: where it stopped or changed, the difference
        # is the music itself.
        if all(r and statistics.median(r) <= math.sqrt(LOOP_MATCH) * statistics.median(raw)
               for r, raw in zip(residual, (before, after))):
            before, after = residual
            what += " (over the looping music taken away)"
    if not before or not after:
        return False, f"{what}: {at:.2f} s is too near the recording's ends ({recording.seconds:.1f} s)"
    typical = statistics.median(before)
    loudest = max(after)
    summary = (f"{what}: loudest {loudest:.4f} near {at:.2f} s against {typical:.4f} before")
    if loudest < EFFECT_RISE * typical or loudest < EFFECT_MIN_RMS:
        return False, summary + f" (no sound starts there: needs {EFFECT_RISE}x and {EFFECT_MIN_RMS})"
    return True, summary


def read_template(path):
    """A sound file as the program reads it: (rate, mono samples in -1..1)."""
    wave = Wave(path)
    ch, samples = wave.channels, wave.samples
    return wave.rate, [sum(samples[i:i + ch]) / ch for i in range(0, len(samples), ch)]


def check_heard(recording, at, path, what):
    """Least squares at every offset of the window: the file's samples times a gain, per
    channel, against the recording, both above HEARD_HIGHPASS. Where the file really plays, one
    offset fits far better than any other, every part of the file at one gain near the one it
    was played with; music or other sounds fit nowhere in particular. Below the cut a short
    thump is a low note, which music plays too; above it, an effect's noise is its own."""
    import numpy

    rate, mono = read_template(path)
    if rate != recording.rate:
        return False, f"{what}: {path} is at {rate} Hz, the recording at {recording.rate} Hz"
    first = round((at + HEARD_WINDOW[0]) * rate)
    last = round((at + HEARD_WINDOW[1]) * rate)
    frames = len(recording.samples) // recording.channels
    if first < 0 or last + len(mono) > frames:
        return False, f"{what}: {at:.2f} s is too near the recording's ends ({recording.seconds:.1f} s)"
    ch = recording.channels
    kind = numpy.float32 if recording.samples.typecode == "f" else numpy.float64
    span = numpy.frombuffer(recording.samples, dtype=kind)[first * ch:(last + len(mono)) * ch]
    size = 1 << (len(span) // ch + len(mono)).bit_length()
    cut = int(HEARD_HIGHPASS * size / rate)

    def high(x):
        spectrum = numpy.fft.rfft(numpy.asarray(x, dtype=numpy.float64), size)
        spectrum[:cut] = 0
        return spectrum

    t_spectrum = high(mono)
    t = numpy.fft.irfft(t_spectrum, size)[:len(mono)]
    tt = float(numpy.dot(t, t))
    if tt == 0:
        return False, f"{what}: {path} has nothing above {HEARD_HIGHPASS} Hz"
    kernel = numpy.conj(t_spectrum)
    fit = numpy.zeros(last - first)
    signed = numpy.zeros(last - first)
    spectra = []
    for c in range(ch):
        r_spectrum = high(span[c::ch])
        spectra.append(r_spectrum)
        corr = numpy.fft.irfft(r_spectrum * kernel, size)[:last - first]
        fit += corr * corr / tt
        signed += corr
    # The file plays in phase: a fit of its inverse is a likeness, not the sound.
    best = int(numpy.argmax(numpy.where(signed > 0, fit, 0)))
    typical = float(numpy.median(fit))
    prominence = float(fit[best]) / typical if typical > 0 else float("inf")
    # A chance likeness fits a part of the file and not the rest; the file itself fits every
    # part at one gain. The parts hold equal shares of the file's energy. A part's gain at every
    # offset away from the best one is what the music alone gives it: a long quiet part gains
    # or loses that much by chance where the sound really plays too.
    edges = numpy.searchsorted(numpy.cumsum(t * t), tt * numpy.arange(1, HEARD_PARTS) / HEARD_PARTS)
    bounds = [0, *[int(e) for e in edges], len(t)]
    away = numpy.abs(numpy.arange(last - first) - best) > len(t)
    parts, noise = [], []
    for lo, hi in zip(bounds, bounds[1:]):
        piece = numpy.zeros(len(t))
        piece[lo:hi] = t[lo:hi]
        energy = float(numpy.dot(piece, piece))
        if not energy:
            parts.append(0.0)
            noise.append(0.0)
            continue
        p_kernel = numpy.conj(numpy.fft.rfft(piece, size))
        by_offset = sum(numpy.fft.irfft(s * p_kernel, size)[:last - first] for s in spectra) / energy / ch
        parts.append(float(by_offset[best]))
        noise.append(float(numpy.std(by_offset[away])) if away.any() else 0.0)
    gain = float(numpy.mean(parts))
    spread = (max(parts) - min(parts)) / gain if gain > 0 else float("inf")
    # The parts' common gain, each weighed by how closely chance lets it be told.
    if all(n > 0 for n in noise):
        weights = [1 / (n * n) for n in noise]
        common = sum(w * g for w, g in zip(weights, parts)) / sum(weights)
        within_noise = common > 0 and all(abs(g - common) <= HEARD_PART_NOISE * n for g, n in zip(parts, noise))
    else:
        within_noise = False
    # An inverted sound fits best out of phase; its in-phase neighbours fit it by chance.
    near = numpy.abs(numpy.arange(last - first) - best) <= len(t)
    inverted = bool(numpy.any(fit[near & (signed < 0)] > fit[best]))
    summary = (f"{what}: {path.rsplit('/', 1)[-1]} fits best at {(first + best) / rate:.2f} s "
               f"({(first + best) / rate - at:+.2f} s from the mark), gain {gain:.3f} "
               f"(parts {' '.join(f'{g:.3f}' for g in parts)}, their chance spreads "
               f"{' '.join(f'{n:.3f}' for n in noise)}), "
               f"{prominence:.0f}x the typical offset's fit")
    if inverted:
        return False, summary + " (not heard: the file inverted fits better next to it)"
    parts_agree = spread <= HEARD_MAX_SPREAD or within_noise
    if gain < HEARD_MIN_GAIN or not parts_agree or prominence < HEARD_PROMINENCE:
        return False, summary + (f" (not heard: needs gain {HEARD_MIN_GAIN}, parts within "
                                 f"{HEARD_MAX_SPREAD:.0%} of it or each within "
                                 f"{HEARD_PART_NOISE:g} chance spreads, and "
                                 f"{HEARD_PROMINENCE:.0f}x)")
    return True, summary


def run_checks(recording, marks, words):
    """(all held, one line a check)."""
    def time_of(name):
        if name not in marks:
            raise SoundError(f"no mark named '{name}'")
        return recording.time_of(marks[name][0])

    results = []
    loop = None
    i = 0
    while i < len(words):
        word = words[i]
        if word == "audible":
            results.append(check_audible(recording))
            i += 1
        elif word == "music" and i + 2 < len(words):
            a, b = words[i + 1], words[i + 2]
            results.append(check_music(recording, time_of(a), time_of(b), f"music {a}..{b}"))
            i += 3
        elif word == "loop" and i + 3 < len(words):
            a, b, length = words[i + 1], words[i + 2], float(words[i + 3])
            ok, line, loop = check_loop(recording, time_of(a), time_of(b), length, f"loop {a}..{b}")
            results.append((ok, line))
            i += 4
        elif word == "heard" and i + 2 < len(words):
            results.append(check_heard(recording, time_of(words[i + 1]), words[i + 2],
                                       f"heard {words[i + 1]}"))
            i += 3
        elif word == "effect" and i + 1 < len(words):
            results.append(check_effect(recording, time_of(words[i + 1]), f"effect {words[i + 1]}", loop))
            i += 2
        else:
            raise SoundError(f"unknown check '{' '.join(words[i:])}'")
    return all(ok for ok, _ in results), [("ok: " if ok else "FAILED: ") + line for ok, line in results]


def main(argv):
    if len(argv) < 5 or argv[1] != "check":
        print(__doc__, file=sys.stderr)
        return 2
    recording = Recording(argv[2])
    ok, lines = run_checks(recording, read_marks(argv[3]), argv[4:])
    print(f"sound: {recording.seconds:.1f} s at {recording.rate} Hz, {recording.channels} channels")
    for line in lines:
        print("sound: " + line)
    return 0 if ok else 1


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (SoundError, OSError) as e:
        print(f"sound: {e}", file=sys.stderr)
        sys.exit(1)
