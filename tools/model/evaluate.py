"""Held-out error of the exported networks, alone and chained like the plug-in.

Everything runs from the blobs as written, from a zero state over whole
sequences, as the plug-in runs them at 44100 Hz.
"""

import json
import os

import numpy as np

import blob
import losses
from networks import StageNetwork
from stages import DRIVE, TONE

SINE_SETTINGS = [(0.0, 0.5), (0.5, 0.5), (1.0, 0.5), (1.0, 1.0)]


def sine_settings(sizes):
    return SINE_SETTINGS if len(sizes.pedal_grid) > 1 else sizes.pedal_grid


def load(network, blob_dir):
    values = blob.read(os.path.join(blob_dir, network.blob_name), network.hidden)
    return StageNetwork.from_blob(values, network.hidden)


def chain(drive, tone, audio, gain, tone_knob):
    """The plug-in's signal path at Level 1 with the knobs held still."""
    clipped = drive.run(audio[None], np.array([gain]))
    return tone.run(clipped, np.array([1.0 - tone_knob]))[0]


def spectrum(signal):
    """Magnitude in dB of the last 16384 samples, Hann window, 0 dB = 1 V peak."""
    piece = np.asarray(signal[-16384:], np.float64)
    window = np.hanning(len(piece))
    mag = np.abs(np.fft.rfft(piece * window)) * 2 / window.sum()
    return 20 * np.log10(np.maximum(mag, 1e-9))


def run(store, blob_dir, out_path, log):
    sizes = store.sizes
    drive, tone = load(DRIVE, blob_dir), load(TONE, blob_dir)
    x_val, _ = store.corpus("val")
    result = {"drive": {}, "tone": {}, "pedal": {}, "sine": {}}
    outs = drive.run(np.repeat(x_val[None], len(sizes.drive_grid), 0), np.array(sizes.drive_grid))
    for g, y in zip(sizes.drive_grid, outs):
        result["drive"][f"{g:.2f}"] = losses.esr(y, store.clip("val", g))
    inputs = np.stack([store.tone_input("val", i) for i in range(len(sizes.tone_grid))])
    outs = tone.run(inputs, 1.0 - np.array(sizes.tone_grid))
    for t, y in zip(sizes.tone_grid, outs):
        result["tone"][f"{t:.2f}"] = losses.esr(y, store.tone("val", t))
    x = store.pedal_input()
    for g, t in sizes.pedal_grid:
        y = chain(drive, tone, x, g, t)
        result["pedal"][f"{g:.2f},{t:.2f}"] = losses.esr(y, store.pedal(g, t))
    sine = store.sine_input()
    for g, t in sine_settings(sizes):
        result["sine"][f"{g:.2f},{t:.2f}"] = {
            "circuit": spectrum(store.sine_pedal(g, t)).tolist(),
            "network": spectrum(chain(drive, tone, sine, g, t)).tolist()}
    with open(out_path, "w") as f:
        json.dump(result, f)
    for part in ("drive", "tone", "pedal"):
        values = result[part].values()
        log(f"{part}: held-out ESR worst {max(values) * 100:.3f} %, mean {np.mean(list(values)) * 100:.3f} %")
    return result
