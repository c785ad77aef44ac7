"""The finishes of the pedal, in linear light."""

import numpy as np

from shading import Material


def rgb(r, g, b):
    return np.array([r, g, b], dtype=np.float32)


# name: (diffuse colour, reflectance facing the camera, highlight exponent, studio blur)
FINISHES = {
    "paint": ((0.028, 0.150, 0.040), (0.045,) * 3, 45.0, 0.16),  # satin green powder coat
    "ink": ((0.78, 0.74, 0.60), (0.04,) * 3, 30.0, 0.25),  # cream screen print
    "black ink": ((0.018, 0.018, 0.020), (0.05,) * 3, 60.0, 0.10),
    "aluminium": ((0.13, 0.13, 0.135), (0.46, 0.47, 0.49), 80.0, 0.10),  # brushed by the caller
    "chrome": ((0.01, 0.01, 0.01), (0.82, 0.83, 0.85), 600.0, 0.015),
    "nickel": ((0.03, 0.03, 0.03), (0.62, 0.60, 0.57), 250.0, 0.05),
    "plastic": ((0.022, 0.022, 0.024), (0.045,) * 3, 90.0, 0.05),  # black knob
    "table": ((0.020, 0.019, 0.018), (0.03,) * 3, 10.0, 0.5),  # what the pedal stands on
}


def finish(name):
    albedo, f0, gloss, rough = FINISHES[name]
    return Material(rgb(*albedo), rgb(*f0), gloss, rough)
