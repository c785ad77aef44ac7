"""Array helpers shared by every picture: blur, smooth steps, grids and downsampling."""

import numpy as np


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def grid(width, height, ss, origin=(0.0, 0.0)):
    """Sample centres of a supersampled picture, in output pixels, shifted by origin."""
    xs = origin[0] + (np.arange(width * ss, dtype=np.float32) + 0.5) / ss
    ys = origin[1] + (np.arange(height * ss, dtype=np.float32) + 0.5) / ss
    return np.meshgrid(xs, ys)


def _box_blur_axis(a, radius, axis):
    if radius < 1:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (radius + 1, radius)
    padded = np.pad(a, pad, mode="edge")
    c = np.cumsum(padded, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * radius + 1, 2 * radius + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * radius + 1)).astype(np.float32)


def blur_axis(a, sigma, axis):
    """Blur along one axis only (brushed metal, streaks); sigma in samples."""
    radius = max(1, int(round((np.sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)))
    out = a.astype(np.float32)
    for _ in range(3):
        out = _box_blur_axis(out, radius, axis)
    return out


def blur(a, sigma):
    """Gaussian-like blur (three box passes per axis); sigma in samples."""
    if sigma <= 0.3:
        return a.astype(np.float32)
    return blur_axis(blur_axis(a, sigma, 0), sigma, 1)


def downsample(a, ss):
    """Box-filter a supersampled array (2-D or with trailing channels) to output pixels."""
    if ss == 1:
        return a
    h, w = a.shape[0] // ss, a.shape[1] // ss
    shaped = a[: h * ss, : w * ss].reshape((h, ss, w, ss) + a.shape[2:])
    return shaped.mean(axis=(1, 3))


def noise(shape, sigma, seed):
    """Smooth random field with zero mean and unit deviation, fixed by its seed."""
    rng = np.random.default_rng(seed)
    n = blur(rng.standard_normal(shape).astype(np.float32), sigma)
    return (n - n.mean()) / (n.std() + 1e-9)


def edge_window(width, height, ss, margin):
    """1 inside a picture, falling to 0 over `margin` output pixels at its border."""
    x, y = grid(width, height, ss)
    d = np.minimum(np.minimum(x, width - x), np.minimum(y, height - y))
    return smoothstep(0.0, margin, d)
