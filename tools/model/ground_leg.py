#!/usr/bin/python3
"""What the four-times drive network hears: the current into the clipping
stage's ground leg, and the header the engine compiles that filter from.

    /usr/bin/python3 -m tools.model.ground_leg     # rewrites the header

The clipping op-amp holds its - input at its + input, so the current through
the leg from there to the bias (4.7 kOhm and 47 nF) is the + input through
a high-pass corner near 720 Hz. That current is all that flows through the
diodes and the Gain resistance, and the op-amp's output is its + input plus
the voltage they drop: fed the current (as the volts it drops across the
4.7 kOhm) the network need only learn that drop, and its output is added to
the + input. What the op-amp's finite speed changes at high Gain is left for
the network to learn.
"""

import os

import numpy as np
from scipy.signal import lfilter

from . import circuit, coupling, header

HEADER = os.path.join(os.path.dirname(coupling.HEADER), "GroundLegTaps.h")


def corner():
    """The leg's corner in rad/s."""
    resistance, capacitance = circuit.GROUND_LEG
    return 1.0 / (resistance * capacitance)


def write_header():
    ((g, p),) = coupling.sections([corner()])
    text = f"""#pragma once

// Written by tools/model/ground_leg.py, which trains against these same numbers.
namespace grindle
{{
// y[n] = g (x[n] - x[n-1]) + p y[n-1] at four times the model rate: a one-pole high-pass at
// {corner() / 2 / np.pi:.1f} Hz.
inline constexpr float groundLegG = {g:.9e}f;
inline constexpr float groundLegP = {p:.9e}f;
}} // namespace grindle
"""
    header.write(HEADER, text, "ground_leg")


def compiled():
    """(g, p) as the header holds them."""
    with open(HEADER) as f:
        text = f.read()
    return header.constant(text, "groundLegG"), header.constant(text, "groundLegP")


def apply(x):
    """x (..., time), the op-amp's + input at four times the model rate, to the leg's current in
    volts across its resistor, from rest, as float32."""
    g, p = (float(np.float32(v)) for v in compiled())
    return lfilter([g, -g], [1.0, -p], np.asarray(x, np.float64), axis=-1).astype(np.float32)


if __name__ == "__main__":
    write_header()
    print(f"wrote {HEADER}")
