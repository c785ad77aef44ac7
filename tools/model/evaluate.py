"""Held-out error of the exported networks, alone and chained like the plug-in.

Everything runs from the blobs as written, from a zero state over whole
sequences, as the plug-in runs them at 44100 Hz.
"""

import json

import numpy as np

from . import losses
from .loaded import Loaded
from .stages import DRIVE, TONE

SINE_SETTINGS = [(0.0, 0.5), (0.5, 0.5), (1.0, 0.5), (1.0, 1.0)]
REST_SAMPLES = 44100  # the networks settle within a second of silence


def sine_settings(sizes):
    return SINE_SETTINGS if len(sizes.pedal_grid) > 1 else sizes.pedal_grid


def chain(drive, tone, audio, settings):
    """The plug-in's signal path at Level 1 with the knobs held still, for
    each (gain, tone) setting at once."""
    gains, tones = np.array(settings, np.float32).T
    clipped = drive.run(np.repeat(np.asarray(audio)[None], len(settings), 0), gains)
    return tone.run(clipped, 1.0 - tones)


def passages(y, target, bounds):
    """ESR over the guitar, the sweep and the noise bursts, which end the
    held-out corpus in that order."""
    sweep, bursts = bounds[-3], bounds[-2]
    spans = {"guitar": slice(0, sweep), "sweep": slice(sweep, bursts), "noise bursts": slice(bursts, None)}
    return {name: losses.esr(y[span], target[span]) for name, span in spans.items()}


def spectrum(signal):
    """Magnitude in dB of the last 16384 samples, Hann window, 0 dB = 1 V peak."""
    piece = np.asarray(signal[-16384:], np.float64)
    window = np.hanning(len(piece))
    mag = np.abs(np.fft.rfft(piece * window)) * 2 / window.sum()
    return 20 * np.log10(np.maximum(mag, 1e-9))


def run(store, blob_dir, out_path, log):
    sizes = store.sizes
    drive, tone = Loaded(DRIVE, blob_dir), Loaded(TONE, blob_dir)
    x_val, bounds = store.corpus("val")
    result = {"drive": {}, "drive_passages": {}, "tone": {}, "pedal": {}, "rest": {}, "sine": {}}
    outs = drive.run(np.repeat(x_val[None], len(sizes.drive_grid), 0), np.array(sizes.drive_grid))
    for g, y in zip(sizes.drive_grid, outs):
        result["drive"][f"{g:.2f}"] = losses.esr(y, store.clip("val", g))
        if sizes.with_tests:
            result["drive_passages"][f"{g:.2f}"] = passages(y, store.clip("val", g), bounds)
    inputs = np.stack([store.tone_input(i) for i in range(len(sizes.tone_grid))])
    outs = tone.run(inputs, 1.0 - np.array(sizes.tone_grid))
    for t, y in zip(sizes.tone_grid, outs):
        result["tone"][f"{t:.2f}"] = losses.esr(y, store.tone(t))
    outs = chain(drive, tone, store.pedal_input(), sizes.pedal_grid)
    for (g, t), y in zip(sizes.pedal_grid, outs):
        result["pedal"][f"{g:.2f},{t:.2f}"] = losses.esr(y, store.pedal(g, t))
    outs = chain(drive, tone, np.zeros(REST_SAMPLES, np.float32), sizes.pedal_grid)
    result["rest"] = {f"{g:.2f},{t:.2f}": float(y[-1]) for (g, t), y in zip(sizes.pedal_grid, outs)}
    settings = sine_settings(sizes)
    outs = chain(drive, tone, store.sine_input(), settings)
    for (g, t), y in zip(settings, outs):
        result["sine"][f"{g:.2f},{t:.2f}"] = {
            "circuit": spectrum(store.sine_pedal(g, t)).tolist(), "network": spectrum(y).tolist()}
    with open(out_path, "w") as f:
        json.dump(result, f)
    for part in ("drive", "tone", "pedal"):
        values = result[part].values()
        log(f"{part}: held-out ESR worst {max(values) * 100:.3f} %, mean {np.mean(list(values)) * 100:.3f} %")
    return result
