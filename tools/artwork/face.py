"""The bare pedal face: enclosure, print, name plate and scales, without the parts on it."""

import numpy as np

import layout
import shading
import shapes
from field import blur_axis, downsample, grid, noise
from lettering import text_mask
from materials import finish
from sprite import Picture
from studio import FACE_H, FACE_TOP, FACE_W

SS = 2
SEED = 808
PLATE = (150, 452, 730, 580)
PLATE_SCREWS = [(176, 516), (704, 516)]


def _ticks(x, y):
    mask = np.zeros_like(x)
    for rect in layout.KNOB_RECTS:
        cx, cy = layout.centre(rect)
        for i in range(11):
            a = np.radians(layout.SWEEP_START + layout.SWEEP * i / 10.0)
            sx, sy = np.sin(a), -np.cos(a)
            inner = 52.0 if i % 5 else 50.5
            ax, ay = cx + sx * inner, cy + sy * inner
            d = shapes.segment(x, y, ax, ay, cx + sx * 59.0, cy + sy * 59.0, 1.4)
            mask = np.maximum(mask, shapes.coverage(d, SS))
    return mask


def _print(x, y):
    """Cream lettering and scales on the green."""
    w, h = FACE_W, FACE_H
    mask = _ticks(x, y)
    for rect, caption in zip(layout.KNOB_RECTS, layout.KNOB_CAPTIONS):
        cx, cy = layout.centre(rect)
        above = caption != "TONE"
        at = (cx, cy - 86.0) if above else (cx, cy + 78.0)
        mask = np.maximum(mask, text_mask(w, h, SS, caption, 19.0, at, tracking=4.0))
    mask = np.maximum(mask, text_mask(w, h, SS, "OVERDRIVE", 22.0, (440.0, 616.0), tracking=12.0))
    mask = np.maximum(mask, text_mask(w, h, SS, "VELMORA", 13.0, (440.0, 896.0), tracking=9.0))
    return mask


def _screw(x, y, cx, cy, base):
    r = np.hypot(x - cx, y - cy)
    head = shapes.coverage(r - 9.0, SS)
    slots = np.maximum(
        shapes.coverage(shapes.segment(x, y, cx - 5.5, cy - 5.5, cx + 5.5, cy + 5.5, 0.9), SS),
        shapes.coverage(shapes.segment(x, y, cx - 5.5, cy + 5.5, cx + 5.5, cy - 5.5, 0.9), SS),
    )
    height = base + shapes.dome(r, 9.4, 3.0) - 1.6 * slots
    return head, height


def render():
    """Returns the face as a Picture of linear light at 880 x 960."""
    x, y = grid(FACE_W, FACE_H, SS)
    shape = x.shape

    body = shapes.rounded_rect(x, y, 14.0, -140.0, 866.0, 944.0, 72.0)
    top = shapes.coverage(body + 30.0, SS)
    enclosure = shapes.coverage(body, SS)
    height = shapes.rounded_top(body, 30.0, FACE_TOP)
    # orange peel of the powder coat and the slight waviness of the casting
    peel = 0.028 * noise(shape, 1.0 * SS, SEED)
    height += top * (peel + 0.35 * noise(shape, 50.0 * SS, SEED + 1))

    plate_sdf = shapes.rounded_rect(x, y, *PLATE, 14.0)
    plate = shapes.coverage(plate_sdf, SS)
    height = height * (1.0 - plate) + (FACE_TOP + shapes.rounded_top(plate_sdf, 2.2, 2.4)) * plate
    name = text_mask(FACE_W, FACE_H, SS, "THE GRINDLE", 40.0, (440.0, 516.0), tracking=5.0)
    height += 0.08 * name
    screws = np.zeros(shape, np.float32)
    for cx, cy in PLATE_SCREWS:
        head, screw_height = _screw(x, y, cx, cy, FACE_TOP + 2.4)
        height = np.where(head > 0.0, np.maximum(height, screw_height), height)
        screws = np.maximum(screws, head)

    printed = _print(x, y) * top
    height += 0.06 * printed

    rng = np.random.default_rng(SEED + 2)
    streaks = blur_axis(rng.standard_normal(shape).astype(np.float32), 60.0 * SS, 1)
    streaks = streaks / (streaks.std() + 1e-9)
    brushed = finish("aluminium")
    brushed.albedo = brushed.albedo * (1.0 + 0.10 * streaks[..., None])
    brushed.f0 = brushed.f0 * (1.0 + 0.06 * streaks[..., None])

    ground = noise(shape, 1.5 * SS, SEED + 3)
    mat = finish("table")
    mat.albedo = mat.albedo * (1.0 + 0.25 * ground[..., None])
    mat = mat.mixed(finish("paint"), enclosure)
    mat = mat.mixed(finish("ink"), printed)
    mat = mat.mixed(brushed, plate)
    mat = mat.mixed(finish("black ink"), name * plate)
    mat = mat.mixed(finish("nickel"), screws)

    visible = shading.cast_shadow(height, SS)
    ao = shading.occlusion(height, SS, 8.0, 4.0)
    key, rest = shading.shade(height, SS, x, y, mat, visible, ao)
    return Picture(downsample(key, SS), downsample(rest, SS))
