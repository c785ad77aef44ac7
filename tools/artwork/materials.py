"""The finishes of the pedal, in linear light."""

import numpy as np

from shading import Material


def rgb(r, g, b):
    return np.array([r, g, b], dtype=np.float32)


def paint():
    """Satin green powder coat."""
    return Material(rgb(0.028, 0.150, 0.040), rgb(0.045, 0.045, 0.045), 45.0, 0.16)


def ink():
    """Cream screen print."""
    return Material(rgb(0.78, 0.74, 0.60), rgb(0.04, 0.04, 0.04), 30.0, 0.25)


def black_ink():
    return Material(rgb(0.018, 0.018, 0.020), rgb(0.05, 0.05, 0.05), 60.0, 0.10)


def aluminium():
    """Brushed plate; the caller streaks it."""
    return Material(rgb(0.16, 0.16, 0.165), rgb(0.55, 0.56, 0.58), 80.0, 0.10)


def chrome():
    return Material(rgb(0.01, 0.01, 0.01), rgb(0.82, 0.83, 0.85), 600.0, 0.015)


def nickel():
    return Material(rgb(0.03, 0.03, 0.03), rgb(0.62, 0.60, 0.57), 250.0, 0.05)


def plastic():
    """Black knob plastic."""
    return Material(rgb(0.022, 0.022, 0.024), rgb(0.045, 0.045, 0.045), 90.0, 0.05)


def table():
    """Dark matte surface the pedal stands on."""
    return Material(rgb(0.020, 0.019, 0.018), rgb(0.03, 0.03, 0.03), 10.0, 0.5)
