"""A part that stands on the pedal (knob, switch, LED) and how it is laid over the face.

A sprite is rendered on its own small canvas at the place it takes on the face. It carries
its colour (premultiplied, linear light), its coverage, the share of key light it takes from
the face under it (its cast shadow), the ambient light it takes (occlusion at its foot) and
any light it gives off. Its effects fade out before the canvas edge, so the same sprite laid
over the face and over a bare cut of the face gives the same pixels."""

import numpy as np

import shading
from field import downsample, edge_window, grid
from studio import FACE_TOP


class Sprite:
    def __init__(self, colour, alpha, shadow, ambient, glow):
        self.colour = colour
        self.alpha = alpha
        self.shadow = shadow
        self.ambient = ambient
        self.glow = glow


class Canvas:
    """Supersampled coordinates of one sprite rectangle of the face."""

    def __init__(self, rect, ss):
        self.x0, self.y0, self.width, self.height = rect
        self.ss = ss
        self.x, self.y = grid(self.width, self.height, ss, (self.x0, self.y0))
        self.lx, self.ly = self.x - self.x0, self.y - self.y0

    def render(self, height, cover, mat, glow=None, fade=5.0):
        """Shades a part of the given height (0 = the face) and coverage into a Sprite."""
        ss = self.ss
        visible = shading.cast_shadow(height, ss)
        ao = shading.occlusion(height, ss, 5.0, 2.5)
        key, rest = shading.shade(height + FACE_TOP, ss, self.x, self.y, mat, visible, ao)
        window = edge_window(self.width, self.height, ss, fade)
        colour = (key + rest) * cover[..., None]
        if glow is None:
            glow = np.zeros_like(colour)
        return Sprite(
            downsample(colour, ss),
            downsample(cover, ss),
            downsample((1.0 - visible) * window * (1.0 - cover), ss),
            downsample(1.0 - (1.0 - ao) * window, ss),
            downsample(glow * window[..., None], ss),
        )


class Picture:
    """Linear light of the face, kept as key light and the rest so sprites can shade it."""

    def __init__(self, key, rest):
        self.key = key
        self.rest = rest

    def crop(self, rect):
        x, y, w, h = rect
        window = (slice(y, y + h), slice(x, x + w))
        return Picture(self.key[window].copy(), self.rest[window].copy())

    def lay(self, sprite, at=(0, 0)):
        x, y = at
        h, w = sprite.alpha.shape
        key = self.key[y : y + h, x : x + w]
        rest = self.rest[y : y + h, x : x + w]
        under = 1.0 - sprite.alpha[..., None]
        key *= (1.0 - sprite.shadow[..., None]) * under
        rest *= sprite.ambient[..., None] * under
        rest += sprite.colour + sprite.glow

    def light(self):
        return self.key + self.rest
