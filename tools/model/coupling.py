#!/usr/bin/python3
"""The clipping stage's input couplings as a fixed filter in front of the
four-times drive network, and the header the engine compiles it from.

    /usr/bin/python3 -m tools.model.coupling     # refits it and rewrites the header

Between the pedal's input and the clipping op-amp's + input nothing clips:
the buffer's 20 nF into its bias and the 1 uF into 10 kOhm make two
high-pass corners near 16 Hz, which at four times the model rate settle over
thousands of steps. A network that has to learn them spends its units on
them and still gets the bass wrong; fed the op-amp's input through this
filter, the network only learns what the clipping stage adds to it. The
header is what training and the engine both run.
"""

import os
import re

import numpy as np
from scipy.optimize import least_squares
from scipy.signal import lfilter

from . import circuit, header, spice
from .halfband import HEADER as HALFBAND_HEADER, HIGH_RATE

HEADER = os.path.join(os.path.dirname(HALFBAND_HEADER), "InputCouplingTaps.h")
# Below this the fit follows the circuit; above it the op-amp's input network starts to show.
FIT_HZ = 20000.0


def fit():
    """(gain, corners in rad/s, worst error) of the two-corner high-pass closest to the circuit's
    small-signal response from the input to the op-amp's + input, below FIT_HZ. The clipping
    stage's feedback does not reach that node, so any Gain gives the same."""
    f, h = spice.ac_response(lambda source: circuit.clipping_netlist(source, 0.5), "src", "v(p1)-v(vb)")
    band = f < FIT_HZ

    def residual(p):
        e = analog(f[band], p[0], p[1:]) - h[band]
        return np.concatenate([e.real, e.imag])

    p = least_squares(residual, [1.0, 100.0, 100.0]).x
    corners = tuple(sorted(p[1:], reverse=True))
    return p[0], corners, float(np.max(np.abs(analog(f[band], p[0], corners) - h[band])))


def analog(freqs, gain, corners):
    s = 2j * np.pi * np.asarray(freqs, np.float64)
    out = gain * np.ones_like(s)
    for a in corners:
        out = out * s / (s + a)
    return out


def sections(corners, rate=HIGH_RATE):
    """Each corner as a one-pole high-pass by the bilinear transform: (g, p) for
    y[n] = g (x[n] - x[n-1]) + p y[n-1]."""
    c = 2.0 * rate
    return [(c / (c + a), (c - a) / (c + a)) for a in corners]


def write_header():
    gain, corners, worst = fit()
    rows = "\n".join(f"    InputCouplingSection{{{g:.9e}f, {p:.9e}f}}, // {a / 2 / np.pi:.2f} Hz"
                     for (g, p), a in zip(sections(corners), corners))
    text = f"""#pragma once

#include <array>

// Written by tools/model/coupling.py, which trains against these same numbers.
namespace grindle
{{
// y[n] = g (x[n] - x[n-1]) + p y[n-1] at four times the model rate.
struct InputCouplingSection
{{
    float g, p;
}};

// The input couplings' gain and corners, within {worst:.1e} of the circuit below {FIT_HZ / 1000:g} kHz.
inline constexpr float inputCouplingGain = {gain:.9e}f;
// The buffer ahead of them swings within its supply: what it passes on stays within this many volts
// of its bias.
inline constexpr float inputCouplingLimit = {circuit.BIAS:.9e}f;
inline constexpr std::array<InputCouplingSection, {len(corners)}> inputCouplingSections{{
{rows}
}};
}} // namespace grindle
"""
    header.write(HEADER, text, "coupling")


def compiled():
    """(gain, [(g, p), ..], limit) as the header holds them."""
    with open(HEADER) as f:
        text = f.read()
    pairs = re.findall(r"InputCouplingSection\{" + header.NUMBER + r", " + header.NUMBER + r"\}", text)
    return (header.constant(text, "inputCouplingGain"), [(float(g), float(p)) for g, p in pairs],
            header.constant(text, "inputCouplingLimit"))


def apply(x):
    """x (..., time) at four times the model rate through the buffer's swing and the couplings from
    rest, as float32."""
    gain, parts, limit = compiled()
    y = np.clip(np.asarray(x, np.float64), -limit, limit) * np.float32(gain)
    for g, p in parts:
        g, p = float(np.float32(g)), float(np.float32(p))
        y = lfilter([g, -g], [1.0, -p], y, axis=-1)
    return y.astype(np.float32)


if __name__ == "__main__":
    write_header()
    print(f"wrote {HEADER}")
