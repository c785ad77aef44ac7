"""The status LED: a red dome in a chrome bezel, dark or lit with its glow on the paint."""

import numpy as np

import shapes
from field import smoothstep
from materials import finish, rgb
from shading import Material
from sprite import Canvas

SS = 3
DOME_R = 10.0
BEZEL_R = 17.0
GLOW = rgb(1.0, 0.0, 0.0)


def _dome(lit, r, cover):
    if lit:
        core = np.exp(-((r / 4.5) ** 2))[..., None] * rgb(2.0, 0.30, 0.10)
        body = (1.0 - smoothstep(DOME_R - 2.5, DOME_R, r))[..., None] * rgb(1.5, 0.035, 0.01)
        emission = (core + body) * cover[..., None]
        return Material(rgb(0.55, 0.05, 0.03), rgb(0.05, 0.05, 0.05), 400.0, 0.01, emission)
    return Material(rgb(0.10, 0.008, 0.006), rgb(0.05, 0.05, 0.05), 400.0, 0.01)


def render(rect, lit):
    canvas = Canvas(rect, SS)
    dx = canvas.lx - canvas.width * 0.5
    dy = canvas.ly - canvas.height * 0.5
    r = np.hypot(dx, dy)

    dome = shapes.coverage(r - DOME_R, SS)
    bezel = shapes.coverage(r - BEZEL_R, SS) * (1.0 - dome)
    ring = np.clip(1.0 - ((r - 13.5) / 3.6) ** 2, 0.0, 1.0)
    height = 4.0 * np.sqrt(ring) * bezel + (2.0 + shapes.dome(r, DOME_R + 0.4, 5.0)) * dome

    mat = finish("chrome").mixed(_dome(lit, r, dome), dome)
    glow = None
    if lit:
        spread = 0.50 * np.exp(-((r / 12.0) ** 2)) + 0.10 * np.exp(-((r / 21.0) ** 2))
        glow = spread[..., None] * GLOW
    return canvas.render(height, np.maximum(dome, bezel), mat, glow, fade=8.0)
