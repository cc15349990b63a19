"""Sound building blocks: noise, filters, envelopes, simple instruments and the file writers."""
import os
import subprocess
import wave

import numpy as np

from .common import ensure_dir

RATE = 44100


def seeded(tag):
    return np.random.RandomState(sum(ord(c) * (i + 3) for i, c in enumerate(tag)) % (2 ** 31))


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def noise(seconds, tag):
    return seeded(tag).uniform(-1, 1, int(seconds * RATE))


def band(x, lo, hi, soft=0.35):
    """Band-pass in the frequency domain with soft (log-Gaussian) skirts."""
    n = len(x)
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    f[0] = 1.0
    lf = np.log2(f)
    gain = np.ones_like(f)
    if lo:
        gain *= np.where(f < lo, np.exp(-((lf - np.log2(lo)) / soft) ** 2), 1.0)
    if hi:
        gain *= np.where(f > hi, np.exp(-((lf - np.log2(hi)) / soft) ** 2), 1.0)
    return np.fft.irfft(spec * gain, n)


def env_ad(n, attack, decay, curve=4.0):
    """Attack then exponential decay, lengths in seconds; n samples."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = np.exp(-np.clip(t - attack, 0, None) * curve / max(decay, 1e-4))
    return a * d


def env_hann(n):
    return np.hanning(n) if n > 1 else np.ones(n)


def place(buf, sig, at, gain=1.0, wrap=False):
    """Adds `sig` into `buf` at sample `at`; with `wrap`, what runs past the end wraps to the start
    (seamless loops)."""
    at = int(at)
    n = len(sig)
    if wrap:
        idx = (np.arange(n) + at) % len(buf)
        np.add.at(buf, idx, sig * gain)
    else:
        end = min(len(buf), at + n)
        if end > at:
            buf[at:end] += sig[:end - at] * gain
    return buf


def fade_edges(x, ms=3):
    k = int(RATE * ms / 1000)
    if k and len(x) > 2 * k:
        ramp = np.linspace(0, 1, k)
        x = x.copy()
        x[:k] *= ramp
        x[-k:] *= ramp[::-1]
    return x


def normalise(x, peak=0.7):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def to_pcm16(x):
    return np.clip(np.round(x * 32767), -32767, 32767).astype("<i2")


def write_wav(path, x, peak=0.7):
    """16-bit mono PCM with an even frame count (the engine views the bytes as 32-bit floats)."""
    x = normalise(fade_edges(x), peak)
    if len(x) % 2:
        x = np.append(x, 0.0)
    ensure_dir(os.path.dirname(path))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm16(x).tobytes())


def write_ogg(path, stereo, serial, quality=1):
    """Ogg Vorbis through oggenc with a fixed stream serial, so re-runs give the same bytes."""
    ensure_dir(os.path.dirname(path))
    tmp = path + ".tmp.wav"
    pcm = to_pcm16(stereo.T.reshape(-1)) if stereo.ndim == 2 else to_pcm16(stereo)
    with wave.open(tmp, "wb") as w:
        w.setnchannels(2 if stereo.ndim == 2 else 1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    try:
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", path, tmp], check=True)
    finally:
        os.remove(tmp)


# ------------------------------------------------------------------ instruments
def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def pluck_bass(freq, seconds):
    t = t_axis(seconds)
    bend = 1 + 0.01 * np.exp(-t * 30)
    ph = 2 * np.pi * freq * np.cumsum(bend) / RATE
    x = np.sin(ph) + 0.35 * np.sin(2 * ph) + 0.12 * np.sin(3 * ph)
    return x * env_ad(len(t), 0.005, seconds * 0.9, curve=3.0)


def epiano(freq, seconds, bright=1.0):
    """Two-operator FM: a soft electric-piano bell with a decaying tine."""
    t = t_axis(seconds)
    idx = bright * 2.2 * np.exp(-t * 5)
    mod = np.sin(2 * np.pi * freq * t) * idx
    x = np.sin(2 * np.pi * freq * t + mod) + 0.25 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t * 8)
    return x * env_ad(len(t), 0.004, seconds, curve=3.5)


def reed(freq, seconds, vib=5.0, bright=0.6):
    """A clarinet-like tone: odd harmonics, gentle vibrato, breathy onset."""
    t = t_axis(seconds)
    vibr = 1 + 0.004 * np.sin(2 * np.pi * vib * t) * np.clip(t * 3, 0, 1)
    ph = 2 * np.pi * freq * np.cumsum(vibr) / RATE
    x = np.zeros_like(t)
    for k, a in ((1, 1.0), (3, 0.45 * bright), (5, 0.25 * bright), (7, 0.12 * bright), (2, 0.08)):
        x += a * np.sin(k * ph)
    n = len(t)
    e = np.clip(t / 0.04, 0, 1) * np.clip((seconds - t) / 0.08, 0, 1)
    return x * e


def muted_horn(freq, seconds):
    t = t_axis(seconds)
    ph = 2 * np.pi * freq * t * (1 + 0.003 * np.sin(2 * np.pi * 5.5 * t))
    x = sum((0.8 ** k) * np.sin(k * ph) for k in range(1, 9))
    x = band(x, 300, 2200, soft=0.6)
    e = np.clip(t / 0.03, 0, 1) * np.clip((seconds - t) / 0.1, 0, 1)
    return x * e


def pad(freqs, seconds):
    t = t_axis(seconds)
    x = np.zeros_like(t)
    for f in freqs:
        for det in (-0.003, 0.0, 0.0031):
            ph = 2 * np.pi * f * (1 + det) * t
            x += sum(np.sin(k * ph) / k for k in range(1, 6))
    x = band(x, 80, 1800, soft=0.7)
    e = np.clip(t / 0.6, 0, 1) * np.clip((seconds - t) / 0.6, 0, 1)
    return x * e / len(freqs)


def brush(seconds, tag, accent=1.0):
    n = int(seconds * RATE)
    x = band(noise(seconds, tag), 1500, 9000)
    return x * env_ad(n, 0.02, seconds, curve=5) * accent


def tick(tag, seconds=0.05, lo=3000, hi=12000):
    n = int(seconds * RATE)
    return band(noise(seconds, tag), lo, hi) * env_ad(n, 0.0005, seconds, curve=8)


def thump(freq, seconds, tag="thump"):
    t = t_axis(seconds)
    f = freq * (1 + 1.5 * np.exp(-t * 40))
    body = np.sin(2 * np.pi * np.cumsum(f) / RATE) * env_ad(len(t), 0.002, seconds, curve=7)
    click = band(noise(seconds, tag), 200, 2500) * env_ad(len(t), 0.0005, 0.03, curve=6)
    return body + 0.5 * click


def bell(freq, seconds):
    t = t_axis(seconds)
    x = sum(a * np.sin(2 * np.pi * freq * r * t) * np.exp(-t * d)
            for r, a, d in ((1, 1.0, 4.5), (2.76, 0.5, 7), (5.4, 0.25, 12), (8.9, 0.12, 18)))
    return x * np.clip(t / 0.002, 0, 1)
