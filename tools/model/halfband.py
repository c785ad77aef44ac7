#!/usr/bin/python3
"""The half-band filter around the drive network run at twice the model rate:
its design, the header the engine compiles in, and the same up- and
down-sampling in NumPy and PyTorch for training.

    /usr/bin/python3 -m tools.model.halfband     # rewrites the header

A windowed sinc cut at a quarter of the doubled rate: every second tap off
the centre is zero, and the centre is exactly one half, so upsampling only
delays the even outputs and both directions need one side's taps. The
passband reaches 20 kHz, the stopband starts at 24.1 kHz, where nothing
folds back below 20 kHz.
"""

import os
import re

import numpy as np
from scipy.signal import kaiser_beta

from .circuit import SAMPLE_RATE

RATIO = 2
HIGH_RATE = RATIO * SAMPLE_RATE
PASS_HZ = 20000.0
ATTENUATION_DB = 100.0
SIDE_TAPS = 35  # taps per polyphase branch; the filter is 4 * SIDE_TAPS - 1 long
LENGTH = 4 * SIDE_TAPS - 1
CENTRE = (LENGTH - 1) // 2
# Up and down together, in model-rate samples.
LATENCY = CENTRE
HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                      "source", "engine", "core", "HalfBandTaps.h")


def design():
    """The branch taps h[0], h[2], .. h[2 * SIDE_TAPS - 2] (the rest mirror
    them), scaled so that the filter passes DC at exactly 1."""
    n = np.arange(LENGTH) - CENTRE
    h = 0.5 * np.sinc(n / 2) * np.kaiser(LENGTH, kaiser_beta(ATTENUATION_DB))
    branch = h[0: 2 * SIDE_TAPS: 2]
    return branch * 0.25 / branch.sum()


def write_header(taps):
    values = "\n".join(f"    {t:.9e}f," for t in taps)
    text = f"""#pragma once

#include <array>

// Written by tools/model/halfband.py, which trains against these same taps.
// Half-band low-pass at twice the model rate: pass to {PASS_HZ / 1000:g} kHz, {ATTENUATION_DB:g} dB
// from {(HIGH_RATE / 2 - PASS_HZ) / 1000:.1f} kHz. Its {LENGTH} taps are these {SIDE_TAPS}, their mirror image
// and 0.5 at the centre, with zeros between.
namespace grindle
{{
inline constexpr std::array<float, {SIDE_TAPS}> halfBandTaps{{
{values}
}};
}} // namespace grindle
"""
    with open(HEADER, "w") as f:
        f.write(text)


def taps():
    """The whole filter as the engine runs it, from the header."""
    with open(HEADER) as f:
        text = f.read()
    side = np.array([float(v) for v in re.findall(r"(-?\d\.\d+e[+-]\d+)f", text)], np.float32)
    if len(side) != SIDE_TAPS:
        raise RuntimeError(f"{HEADER} holds {len(side)} taps, not {SIDE_TAPS}")
    h = np.zeros(LENGTH, np.float64)
    h[0: 2 * SIDE_TAPS: 2] = side
    h[LENGTH - 1 - np.arange(0, 2 * SIDE_TAPS, 2)] = side
    h[CENTRE] = 0.5
    return h


def up(x):
    """A model-rate signal at twice the rate, causal, as the engine makes it."""
    stuffed = np.zeros(RATIO * len(x))
    stuffed[::RATIO] = x
    return (RATIO * np.convolve(stuffed, taps())[: len(stuffed)]).astype(np.float32)


def down(y):
    """A signal at twice the rate low-passed and decimated, causal."""
    return np.convolve(np.asarray(y, np.float64), taps())[: len(y)][::RATIO].astype(np.float32)


def delayed(y):
    """A model-rate signal delayed as much as up() then down() delay."""
    y = np.asarray(y)
    return np.concatenate([np.zeros(LATENCY, y.dtype), y[: len(y) - LATENCY]])


class TorchDown:
    """down() on torch tensors (T, B) at twice the rate, with the LENGTH - 1
    samples before them (T + LENGTH - 1 in all; T even): differentiable, for
    a loss at the model rate."""

    history = LENGTH - 1

    def __init__(self):
        import torch

        self.weight = torch.from_numpy(taps()[::-1].copy())[None, None, :]

    def __call__(self, y):
        import torch

        out = torch.nn.functional.conv1d(y.T[:, None, :], self.weight.to(y.dtype), stride=RATIO)
        return out[:, 0, :].T


if __name__ == "__main__":
    write_header(design())
    print(f"wrote {HEADER}")
