"""The chrome stomp switch: washer, hex nut, threaded bushing and the plunger cap, which sits
lower and catches less light when the switch is held down."""

import numpy as np

import shapes
from materials import finish
from sprite import Canvas

SS = 3
NUT_TURN = np.radians(9.0)


def render(rect, pressed):
    canvas = Canvas(rect, SS)
    dx = canvas.lx - canvas.width * 0.5
    dy = canvas.ly - canvas.height * 0.5
    r = np.hypot(dx, dy)
    cx, cy = canvas.width * 0.5, canvas.height * 0.5

    washer = shapes.coverage(r - 55.0, SS)
    nut_sdf = shapes.hexagon(canvas.lx, canvas.ly, cx, cy, 42.5, NUT_TURN)
    nut = shapes.coverage(nut_sdf, SS)
    bushing = shapes.coverage(r - 32.0, SS)
    cap_r = 25.0 if pressed else 26.5
    cap = shapes.coverage(r - cap_r, SS)

    height = shapes.rounded_top(r - 55.0, 1.2, 1.8)
    nut_h = 11.0 - np.clip(r - 41.5, 0.0, None) * 0.9
    height = np.where(nut > 0.0, np.maximum(height, nut_h), height)
    thread = 13.0 + 0.35 * np.sin(2.0 * np.pi * r / 1.7)
    height = np.where(bushing > 0.0, thread, height)
    lift = 8.5 if pressed else 17.0
    crown = shapes.dome(r, cap_r, 4.0 if pressed else 6.5)
    cap_h = lift + shapes.rounded_top(r - cap_r, 2.5, 2.0) + crown
    height = np.where(cap > 0.0, cap_h, height)
    height *= washer

    washer_mat = finish("nickel")
    washer_mat.f0 = washer_mat.f0 * 0.7
    washer_mat.rough = 0.2
    turned = 0.85 + 0.15 * np.sin(2.0 * np.pi * r / 1.6)
    washer_mat.f0 = washer_mat.f0 * turned[..., None]
    mat = washer_mat.mixed(finish("nickel"), nut).mixed(finish("chrome"), bushing)
    cap_mat = finish("chrome")
    if pressed:
        cap_mat.f0 = cap_mat.f0 * 0.5
    mat = mat.mixed(cap_mat, cap)
    return canvas.render(height, washer, mat)
