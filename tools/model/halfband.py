#!/usr/bin/python3
"""The half-band filters around the drive network run at four times the
model rate: their design, the header the engine compiles in, and the same
up- and down-sampling in NumPy and PyTorch for training.

    /usr/bin/python3 -m tools.model.halfband     # rewrites the header

Two steps of two, each a windowed sinc cut at a quarter of its own rate:
every second tap off the centre is zero and the centre is exactly one half,
so upsampling only delays the odd outputs and both directions need one
side's taps. The first step passes to 18 kHz and stops from 26.1 kHz: what
lies between folds onto 18..22.05 kHz, where the pedal's own treble roll-off
leaves little, and the narrower pass band halves the taps (and the delay) of
one flat to 20 kHz at the same attenuation. The second only has to keep the
first's band clear of its images, from 63.1 kHz on, so it is short.

Two rather than one: a network that copies the clipping stage faithfully
still folds back the harmonics that lie above the rate it runs at, and those
of the 13th and up of a loud 6 kHz note are as strong in the circuit as its
5th. Run at twice the model rate they land in the band at the level of the
circuit sampled at the model rate or above; at four times, below it.
"""

import os
import re

import numpy as np
from scipy.signal import kaiser_beta

from . import header
from .circuit import SAMPLE_RATE

ATTENUATION_DB = 100.0
HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                      "source", "engine", "core", "oversampling", "HalfBandTaps.h")


class HalfBand:
    """One step of two: a half-band low-pass at rate, flat to pass_hz and
    at least stop_db down from rate / 2 - pass_hz, of side_taps taps per
    polyphase branch (4 * side_taps - 1 long). Both are designed for
    ATTENUATION_DB; scaled to pass DC exactly, the short one keeps a little
    less, still far below anything the network gets right."""

    def __init__(self, name, rate, pass_hz, side_taps, stop_db):
        self.name, self.rate, self.pass_hz, self.side_taps = name, rate, pass_hz, side_taps
        self.stop_db = stop_db
        self.length = 4 * side_taps - 1
        self.centre = (self.length - 1) // 2

    def design(self):
        """The branch taps h[0], h[2], .. h[2 * side_taps - 2] (the rest
        mirror them), scaled so that the filter passes DC at exactly 1."""
        n = np.arange(self.length) - self.centre
        h = 0.5 * np.sinc(n / 2) * np.kaiser(self.length, kaiser_beta(ATTENUATION_DB))
        branch = h[0: 2 * self.side_taps: 2]
        return branch * 0.25 / branch.sum()

    def declaration(self, taps):
        values = "\n".join(f"    {t:.9e}f," for t in taps)
        return f"""// At {self.rate / SAMPLE_RATE:g} times the model rate: pass to {self.pass_hz / 1000:g} kHz, {self.stop_db:g} dB from
// {(self.rate / 2 - self.pass_hz) / 1000:.1f} kHz. Its {self.length} taps are these {self.side_taps}, their mirror image and 0.5 at the
// centre, with zeros between.
inline constexpr std::array<float, {self.side_taps}> {self.name}{{
{values}
}};
"""

    def taps(self):
        """The whole filter as the engine runs it, from the header."""
        with open(HEADER) as f:
            text = f.read()
        block = re.search(rf"{self.name}\{{(.*?)\}};", text, re.S)
        side = np.array([float(v) for v in re.findall(r"(-?\d\.\d+e[+-]\d+)f", block.group(1))], np.float32)
        if len(side) != self.side_taps:
            raise RuntimeError(f"{HEADER} holds {len(side)} taps of {self.name}, not {self.side_taps}")
        h = np.zeros(self.length, np.float64)
        h[0: 2 * self.side_taps: 2] = side
        h[self.length - 1 - np.arange(0, 2 * self.side_taps, 2)] = side
        h[self.centre] = 0.5
        return h

    def up(self, x):
        stuffed = np.zeros(2 * len(x))
        stuffed[::2] = x
        return 2 * np.convolve(stuffed, self.taps())[: len(stuffed)]

    def down(self, y):
        return np.convolve(np.asarray(y, np.float64), self.taps())[: len(y)][::2]


STEPS = (HalfBand("halfBandTaps2x", 2 * SAMPLE_RATE, 18000.0, 18, 99.0),
         HalfBand("halfBandTaps4x", 4 * SAMPLE_RATE, 25100.0, 8, 97.0))
RATIO = 2 ** len(STEPS)
HIGH_RATE = RATIO * SAMPLE_RATE
# The second step's round trip is half a model-rate sample short of a whole
# one: the way down waits one sample at twice the rate to make it whole.
LATENCY = STEPS[0].centre + (STEPS[1].centre + 1) // 2


def write_header():
    text = ("#pragma once\n\n#include <array>\n\n"
            "// Written by tools/model/halfband.py, which trains against these same taps.\n"
            "namespace grindle\n{\n" + "\n".join(s.declaration(s.design()) for s in STEPS)
            + "} // namespace grindle\n")
    header.write(HEADER, text, "halfband")


def up(x):
    """A model-rate signal at four times the rate, causal, as the engine makes it."""
    return STEPS[1].up(STEPS[0].up(x)).astype(np.float32)


def down(y):
    """A signal at four times the rate low-passed and decimated, causal."""
    middle = STEPS[1].down(y)
    return STEPS[0].down(np.concatenate([[0.0], middle[:-1]])).astype(np.float32)


def delayed(y):
    """A model-rate signal delayed as much as up() then down() delay."""
    y = np.asarray(y)
    return np.concatenate([np.zeros(LATENCY, y.dtype), y[: len(y) - LATENCY]])


class TorchDown:
    """down() on torch tensors (T, B) at four times the rate (T a multiple of
    four), with the history samples before them: differentiable, for a loss
    at the model rate."""

    # The second step's outputs then start exactly the first step's length before the first
    # output, the one-sample wait included.
    history = 2 * STEPS[0].length + STEPS[1].length - 1

    def __init__(self):
        import torch

        self.weights = [torch.from_numpy(s.taps()[::-1].copy())[None, None, :] for s in STEPS]

    def __call__(self, y):
        import torch

        conv = torch.nn.functional.conv1d
        middle = conv(y.T[:, None, :], self.weights[1].to(y.dtype), stride=2)
        middle = middle[:, :, : middle.shape[2] - 1]
        return conv(middle, self.weights[0].to(y.dtype), stride=2)[:, 0, :].T


if __name__ == "__main__":
    write_header()
    print(f"wrote {HEADER}")
