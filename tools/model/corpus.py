"""Input corpus: guitar played by fluidsynth from generated MIDI, sweeps, noise.

Levels are pedal input volts: a guitar peaks between a few tens of millivolts
and about a volt.
"""

import os
import subprocess
import tempfile

import numpy as np
import soundfile

from . import midi
from .circuit import SAMPLE_RATE

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
GUITARS = [24, 25, 26, 27, 28, 29]  # nylon, steel, jazz, clean, muted, overdriven
SEGMENT_SECONDS = 3.0
GAP_SECONDS = 0.6


def _single_notes(rng, t0, channel):
    events, t = [], t0
    while t < t0 + SEGMENT_SECONDS - 0.3:
        key, length = int(rng.integers(40, 80)), float(rng.uniform(0.12, 0.7))
        events += [midi.note_on(t, channel, key, int(rng.integers(25, 128))),
                   midi.note_off(t + length, channel, key)]
        t += length * float(rng.uniform(0.8, 1.1))
    return events


def _chords(rng, t0, channel):
    events, t = [], t0
    while t < t0 + SEGMENT_SECONDS - 0.5:
        root = int(rng.integers(40, 55))
        shape = [0, 7, 12, 16, 19, 24][: int(rng.integers(3, 7))]
        length, velocity = float(rng.uniform(0.4, 1.3)), int(rng.integers(30, 128))
        strum = float(rng.uniform(0.005, 0.035))
        for i, step in enumerate(shape):
            events += [midi.note_on(t + i * strum, channel, root + step, velocity),
                       midi.note_off(t + length, channel, root + step)]
        t += length
    return events


def _palm_mutes(rng, t0, channel):
    events, t = [], t0
    step = float(rng.uniform(0.1, 0.2))
    root = int(rng.integers(40, 50))
    while t < t0 + SEGMENT_SECONDS - 0.2:
        key = root + int(rng.choice([0, 0, 0, 5, 7, 12]))
        events += [midi.note_on(t, channel, key, int(rng.integers(50, 128))),
                   midi.note_off(t + step * 0.6, channel, key)]
        t += step
    return events


def _bends(rng, t0, channel):
    events, t = [], t0
    while t < t0 + SEGMENT_SECONDS - 0.6:
        key, length = int(rng.integers(50, 76)), float(rng.uniform(0.5, 1.2))
        depth = float(rng.choice([1.0, 2.0, -1.0]))
        events += [midi.note_on(t, channel, key, int(rng.integers(40, 128)))]
        for k in range(21):
            frac = k / 20
            events.append(midi.pitch_bend(t + 0.1 + frac * length * 0.6, channel,
                                          depth * min(1.0, 1.5 * frac)))
        events += [midi.note_off(t + length, channel, key),
                   midi.pitch_bend(t + length + 0.01, channel, 0.0)]
        t += length + 0.05
    return events


def _decay(rng, t0, channel):
    root = int(rng.integers(40, 60))
    velocity = int(rng.integers(30, 110))
    events = []
    for step in [0, 7, 12, 16][: int(rng.integers(1, 5))]:
        events += [midi.note_on(t0, channel, root + step, velocity),
                   midi.note_off(t0 + SEGMENT_SECONDS - 0.05, channel, root + step)]
    return events


STYLES = [_single_notes, _chords, _palm_mutes, _bends, _decay]


def _render_guitar(rng, count, workdir):
    """One fluidsynth run for all segments; returns the segments, unscaled."""
    events, spans = [], []
    period = SEGMENT_SECONDS + GAP_SECONDS
    for i in range(count):
        t0 = i * period + 0.05
        prog = GUITARS[int(rng.integers(len(GUITARS)))]
        style = STYLES[i % len(STYLES)]
        events.append((t0 - 0.04, bytes([0xC0, prog])))
        events += style(rng, t0, 0)
        spans.append((i * period, (i + 1) * period))
    events.append((count * period, bytes([0xB0, 0x07, 100])))  # keeps the tail
    mid = os.path.join(workdir, "corpus.mid")
    wav = os.path.join(workdir, "corpus.wav")
    midi.write(mid, events)
    subprocess.run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "0.5",
                    "-r", str(SAMPLE_RATE), "-F", wav, SOUND_FONT, mid],
                   check=True, capture_output=True)
    audio, rate = soundfile.read(wav, dtype="float64")
    if rate != SAMPLE_RATE:
        raise RuntimeError(f"fluidsynth wrote {rate} Hz")
    mono = audio.mean(axis=1) if audio.ndim == 2 else audio
    mono = np.pad(mono, (0, max(0, int(count * period * SAMPLE_RATE) - len(mono))))
    return [mono[int(a * SAMPLE_RATE): int(b * SAMPLE_RATE)] for a, b in spans]


def _sweep(seconds, amplitude):
    t = np.arange(int(seconds * SAMPLE_RATE)) / SAMPLE_RATE
    f0, f1 = 30.0, 16000.0
    k = np.log(f1 / f0)
    phase = 2 * np.pi * f0 * seconds / k * (np.exp(t / seconds * k) - 1)
    fade = np.minimum(1.0, np.minimum(t, seconds - t) / 0.02)
    return amplitude * np.sin(phase) * fade


def _noise_bursts(rng, count):
    out = []
    for _ in range(count):
        n = int(0.15 * SAMPLE_RATE)
        burst = rng.standard_normal(n) * np.hanning(n)
        level = float(np.exp(rng.uniform(np.log(0.01), np.log(0.6))))
        out += [level * burst / np.max(np.abs(burst)), np.zeros(int(0.1 * SAMPLE_RATE))]
    return np.concatenate(out)


def _level(rng, loud):
    low, high = (0.7, 1.3) if loud else (0.02, 1.0)
    return float(np.exp(rng.uniform(np.log(low), np.log(high))))


def sustained(seed, seconds):
    """Held notes, each a sine with some second and third harmonic, at any
    pitch and level, faded in and out: the steady periodic signal that guitar
    passages rarely hold long enough for a network's offsets to show."""
    rng = np.random.default_rng(seed)
    pieces, total = [np.zeros(int(0.1 * SAMPLE_RATE))], 0
    while total < seconds * SAMPLE_RATE:
        t = np.arange(int(rng.uniform(0.25, 0.6) * SAMPLE_RATE)) / SAMPLE_RATE
        f = float(np.exp(rng.uniform(np.log(30.0), np.log(5000.0))))
        note = sum(a * np.sin(2 * np.pi * k * f * t + rng.uniform(0, 2 * np.pi))
                   for k, a in [(1, 1.0), (2, rng.uniform(0, 0.3)), (3, rng.uniform(0, 0.3))]
                   if k * f < 0.45 * SAMPLE_RATE)
        fade = np.minimum(1.0, np.minimum(t, t[-1] - t) / 0.005)
        level = float(np.exp(rng.uniform(np.log(0.02), np.log(1.3))))
        pieces += [level * note * fade / np.max(np.abs(note)),
                   np.zeros(int(rng.uniform(0.0, 0.05) * SAMPLE_RATE))]
        total += len(pieces[-2]) + len(pieces[-1])
    return np.concatenate(pieces).astype(np.float32)


def high_tones(seed, seconds):
    """Loud steady sines and slow sweeps over the upper half of the guitar's
    range and its first harmonics: where the clipping stage's harmonics run
    past the model rate's Nyquist and a network's fold back."""
    rng = np.random.default_rng(seed)
    pieces, total = [np.zeros(int(0.1 * SAMPLE_RATE))], 0
    while total < seconds * SAMPLE_RATE:
        n = int(rng.uniform(0.2, 0.4) * SAMPLE_RATE)
        f0, f1 = np.exp(rng.uniform(np.log(700.0), np.log(8000.0), 2))
        if rng.random() < 0.5:
            f1 = f0
        t = np.arange(n) / SAMPLE_RATE
        phase = 2 * np.pi * np.cumsum(np.geomspace(f0, f1, n)) / SAMPLE_RATE
        fade = np.minimum(1.0, np.minimum(t, t[-1] - t) / 0.005)
        level = float(np.exp(rng.uniform(np.log(0.1), np.log(1.3))))
        pieces += [level * np.sin(phase + rng.uniform(0, 2 * np.pi)) * fade,
                   np.zeros(int(rng.uniform(0.0, 0.03) * SAMPLE_RATE))]
        total += len(pieces[-2]) + len(pieces[-1])
    return np.concatenate(pieces).astype(np.float32)


def broadband(seed, seconds, levels=(0.1, 1.5)):
    """Sweeps over random stretches of the band, clipped to any degree, and
    white noise, at peak levels drawn between levels (volts; by default from
    0.1 V to the clipping stage's full swing): steady, hot treble that guitar
    seldom has, for a linear stage whose response is known for any input.
    Quiet signals keep it in its linear range anyway."""
    rng = np.random.default_rng(seed)
    pieces, total = [np.zeros(int(0.1 * SAMPLE_RATE))], 0
    while total < seconds * SAMPLE_RATE:
        n = int(rng.uniform(0.25, 0.6) * SAMPLE_RATE)
        if rng.random() < 1 / 3:
            piece = rng.standard_normal(n)
        else:
            f0, f1 = np.exp(rng.uniform(np.log(30.0), np.log(20000.0), 2))
            k = np.log(f1 / f0)
            t = np.arange(n) / n
            phase = 2 * np.pi * f0 * n / SAMPLE_RATE * (t if abs(k) < 1e-9 else np.expm1(k * t) / k)
            drive = float(np.exp(rng.uniform(np.log(0.1), np.log(8.0))))
            piece = np.tanh(drive * np.sin(phase + rng.uniform(0, 2 * np.pi)))
        fade = np.minimum(1.0, np.minimum(np.arange(n), n - 1 - np.arange(n)) / (0.005 * SAMPLE_RATE))
        level = float(np.exp(rng.uniform(*np.log(levels))))
        pieces += [level * piece * fade / np.max(np.abs(piece)),
                   np.zeros(int(rng.uniform(0.0, 0.05) * SAMPLE_RATE))]
        total += len(pieces[-2]) + len(pieces[-1])
    return np.concatenate(pieces).astype(np.float32)


def build(seed, guitar_segments, loud_segments, with_tests=True):
    """Returns (audio, segment boundaries in samples). The loud segments come
    first so that a short excerpt of a held-out corpus still holds them."""
    rng = np.random.default_rng(seed)
    with tempfile.TemporaryDirectory(prefix="corpus") as workdir:
        segments = _render_guitar(rng, guitar_segments, workdir)
    pieces = []
    for i, seg in enumerate(segments):
        peak = np.max(np.abs(seg))
        if peak > 0:
            pieces.append(seg * _level(rng, i < loud_segments) / peak)
    if with_tests:
        pieces.append(_sweep(2.0, _level(rng, False)))
        pieces.append(_noise_bursts(rng, 6))
    bounds = np.cumsum([0] + [len(p) for p in pieces])
    return np.concatenate(pieces).astype(np.float32), bounds
