"""Lights a height field: normals, cast shadows, occlusion and the reflectance model.

Every picture is a height field seen from straight above; heights are in output pixels.
Light that comes from the key softbox is returned apart from the rest, so that a sprite can
later shade what lies under it without re-rendering it."""

import numpy as np

import studio
from field import blur, smoothstep


class Material:
    """Per-sample surface description; every member is an array or a scalar."""

    def __init__(self, albedo, f0, gloss, rough, emission=0.0):
        self.albedo = albedo  # diffuse colour, (..., 3)
        self.f0 = f0  # reflectance facing the camera, (..., 3); high for metal
        self.gloss = gloss  # Blinn exponent of the light highlights
        self.rough = rough  # blur of the reflected studio, in projected units
        self.emission = emission  # light the surface gives off, (..., 3)

    def mixed(self, other, t):
        """This material where t is 0, `other` where t is 1."""
        c = t[..., None]

        def lerp(a, b, w):
            return a + (b - a) * w

        return Material(
            lerp(self.albedo, other.albedo, c),
            lerp(self.f0, other.f0, c),
            lerp(self.gloss, other.gloss, t),
            lerp(self.rough, other.rough, t),
            lerp(self.emission, other.emission, c),
        )


def normals(h, ss):
    gy, gx = np.gradient(h * ss)
    inv = 1.0 / np.sqrt(gx * gx + gy * gy + 1.0)
    return -gx * inv, -gy * inv, inv


def cast_shadow(h, ss, penumbra=0.10):
    """Visibility of the key softbox (1 lit, 0 shadowed) over the height field itself."""
    d = studio.KEY_DIR
    flat = float(np.hypot(d[0], d[1]))
    ux, uy, slope = d[0] / flat, d[1] / flat, d[2] / flat
    reach = float(h.max() - h.min()) / slope
    rows, cols = h.shape
    pad = int(np.ceil(reach * ss)) + 2
    padded = np.pad(h, pad, mode="edge")
    occlusion = np.zeros_like(h)
    t = 0.5
    while t <= reach + 0.5:
        ox = int(round(t * ux * ss))
        oy = int(round(t * uy * ss))
        ahead = padded[pad + oy : pad + oy + rows, pad + ox : pad + ox + cols]
        rise = ahead - h - t * slope
        occlusion = np.maximum(occlusion, smoothstep(0.0, 0.4 + t * penumbra, rise))
        t += 0.5
    return 1.0 - occlusion


def occlusion(h, ss, sigma, depth):
    """Ambient light lost in hollows and next to tall things (1 open, 0 buried)."""
    cavity = np.maximum(blur(h, sigma * ss) - h, 0.0)
    return 1.0 / (1.0 + cavity / depth)


def shade(h, ss, x, y, mat, shadow, ao):
    """Returns (key light part, all other light) as RGB arrays."""
    nx, ny, nz = normals(h, ss)
    vx = studio.CAMERA[0] - x
    vy = studio.CAMERA[1] - y
    vz = studio.CAMERA[2] - h
    inv = 1.0 / np.sqrt(vx * vx + vy * vy + vz * vz)
    vx, vy, vz = vx * inv, vy * inv, vz * inv
    ndotv = np.clip(nx * vx + ny * vy + nz * vz, 0.0, 1.0)
    fresnel = (1.0 - ndotv) ** 5
    rdot = 2.0 * ndotv
    rx, ry, rz = rdot * nx - vx, rdot * ny - vy, rdot * nz - vz

    def lambert(d):
        return np.clip(nx * d[0] + ny * d[1] + nz * d[2], 0.0, 1.0)

    def blinn(d):
        hx, hy, hz = d[0] + vx, d[1] + vy, d[2] + vz
        hinv = 1.0 / np.sqrt(hx * hx + hy * hy + hz * hz)
        c = np.clip((nx * hx + ny * hy + nz * hz) * hinv, 0.0, 1.0)
        return c**mat.gloss * (mat.gloss + 8.0) / 64.0

    falloff = studio.key_falloff(x, y)
    env_key, env_rest = studio.environment(rx, ry, rz, mat.rough)
    f = mat.f0 + (1.0 - mat.f0) * fresnel[..., None]
    hemi = 0.55 + 0.45 * nz

    lit = falloff * shadow * lambert(studio.KEY_DIR)
    sheen = shadow * (0.35 * falloff * blinn(studio.KEY_DIR) + env_key)
    key = (mat.albedo * lit[..., None] + f * sheen[..., None]) * studio.KEY_COLOUR
    rest = mat.albedo * (
        studio.FILL_COLOUR * lambert(studio.FILL_DIR)[..., None]
        + studio.AMBIENT_COLOUR * (hemi * ao)[..., None]
    )
    rest += f * (env_rest * ao)[..., None]
    rest += f * studio.FILL_COLOUR * (0.35 * blinn(studio.FILL_DIR))[..., None]
    rest = rest * studio.vignette(x, y)[..., None] + mat.emission
    key = key * studio.vignette(x, y)[..., None]
    return key.astype(np.float32), rest.astype(np.float32)
