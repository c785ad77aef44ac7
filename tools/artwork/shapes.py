"""Signed distances (negative inside, in output pixels) and the profiles built on them."""

import numpy as np


def rounded_rect(x, y, x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    qx = np.abs(x - cx) - ((x1 - x0) * 0.5 - radius)
    qy = np.abs(y - cy) - ((y1 - y0) * 0.5 - radius)
    outside = np.hypot(np.maximum(qx, 0.0), np.maximum(qy, 0.0))
    return outside + np.minimum(np.maximum(qx, qy), 0.0) - radius


def hexagon(x, y, cx, cy, apothem, angle=0.0):
    """Regular hexagon with flats at distance `apothem`, turned by `angle` radians."""
    a = np.arctan2(y - cy, x - cx) - angle
    r = np.hypot(x - cx, y - cy)
    sector = (np.mod(a, np.pi / 3.0) - np.pi / 6.0)
    return r * np.cos(sector) - apothem


def coverage(sdf, ss):
    """Anti-aliased inside fraction of each sample."""
    return np.clip(0.5 - sdf * ss, 0.0, 1.0)


def rounded_top(sdf, radius, height):
    """Height of a plateau whose rim rolls off as a quarter circle of `radius`."""
    d = np.clip(-sdf / radius, 0.0, 1.0)
    return height * np.sqrt(1.0 - (1.0 - d) ** 2)


def dome(r, radius, height):
    """Spherical cap of base `radius` rising by `height`; zero outside."""
    t = np.clip(r / radius, 0.0, 1.0)
    return height * np.sqrt(1.0 - t * t)


def segment(x, y, ax, ay, bx, by, half_width):
    """Capsule around the segment from a to b."""
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0)
    return np.hypot(px - t * dx, py - t * dy) - half_width
