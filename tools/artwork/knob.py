"""A black skirted pedal knob with a knurled cap and a white pointer, turned to any angle."""

import numpy as np

import shapes
from field import smoothstep
from materials import finish
from sprite import Canvas

SS = 3
SKIRT_R = 44.0
CAP_R = 30.5
RIBS = 32


def _knob(canvas, angle_deg):
    lx, ly = canvas.lx, canvas.ly
    cx, cy = canvas.width * 0.5, canvas.height * 0.5
    dx, dy = lx - cx, ly - cy
    r = np.hypot(dx, dy)
    a = np.radians(angle_deg)
    # theta is measured from the pointer, so the ribs turn with the knob
    theta = np.arctan2(dx, -dy) - a

    rib = 0.5 + 0.5 * np.cos(RIBS * theta)
    edge = CAP_R + 1.1 * rib
    cap = shapes.coverage(r - edge, SS)
    skirt = shapes.coverage(r - SKIRT_R, SS)

    skirt_h = (10.0 - 0.28 * np.maximum(r - CAP_R, 0.0)) * shapes.rounded_top(r - SKIRT_R, 2.2, 1.0)
    chamfer = smoothstep(edge - 4.5, edge, r)
    top_h = 25.0 + 0.7 * (1.0 - (r / edge) ** 2) - 3.5 * chamfer - 0.5 * chamfer * (1.0 - rib)
    height = np.where(cap > 0.0, top_h, skirt_h) * np.maximum(skirt, cap)

    # pointer: a white line on the cap and a notch of paint on the skirt
    px, py = np.sin(a), -np.cos(a)
    along = dx * px + dy * py
    across = np.abs(dx * py - dy * px)
    on_cap = (along > 6.0) & (along < edge - 4.0)
    on_skirt = (along > CAP_R + 3.0) & (along < SKIRT_R - 1.5)
    line = shapes.coverage(across - 1.7, SS) * (on_cap | on_skirt)
    line *= smoothstep(5.0, 7.0, along)
    height = height + 0.12 * line

    mat = finish("plastic")
    mat = mat.mixed(finish("ink"), line)
    return height, np.maximum(skirt, cap), mat


def render(rect, angle_deg):
    canvas = Canvas(rect, SS)
    height, cover, mat = _knob(canvas, angle_deg)
    return canvas.render(height, cover, mat)
