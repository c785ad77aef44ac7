"""The status LED: a red dome in a chrome bezel, dark or lit with its glow on the paint."""

import numpy as np

import materials
import shapes
from field import smoothstep
from materials import rgb
from shading import Material
from sprite import Canvas

SS = 3
DOME_R = 9.0
BEZEL_R = 15.5
GLOW = rgb(1.0, 0.025, 0.01)


def _dome(lit, r, cover):
    if lit:
        core = np.exp(-((r / 4.5) ** 2))[..., None] * rgb(2.6, 0.55, 0.22)
        body = (1.0 - smoothstep(DOME_R - 2.5, DOME_R, r))[..., None] * rgb(1.5, 0.05, 0.015)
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
    ring = np.clip(1.0 - ((r - 12.2) / 3.4) ** 2, 0.0, 1.0)
    height = 4.0 * np.sqrt(ring) * bezel + (2.0 + shapes.dome(r, DOME_R + 0.4, 5.0)) * dome

    mat = materials.chrome().mixed(_dome(lit, r, dome), dome)
    glow = None
    if lit:
        spread = 0.40 * np.exp(-((r / 11.0) ** 2)) + 0.10 * np.exp(-((r / 20.0) ** 2))
        glow = spread[..., None] * GLOW
    return canvas.render(height, np.maximum(dome, bezel), mat, glow, fade=8.0)
