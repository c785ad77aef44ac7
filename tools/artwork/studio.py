"""The photo studio every picture is lit in: one large softbox up left, a strip light on the
right, a light tent around, and a camera straight above the pedal. All pictures share it so that the
sprites drawn over the face carry exactly the face's lighting."""

import numpy as np

from field import smoothstep

FACE_W, FACE_H = 880, 960
FACE_TOP = 60.0  # height of the pedal top above the table, in pixels

# Directions point from the pedal towards the light; x right, y down, z up to the camera.
KEY_DIR = np.array([-0.45, -0.60, 0.66], dtype=np.float32)
KEY_DIR /= np.linalg.norm(KEY_DIR)
FILL_DIR = np.array([0.78, 0.12, 0.61], dtype=np.float32)
FILL_DIR /= np.linalg.norm(FILL_DIR)
SCRIM_DIR = np.array([-0.22, -0.28, 0.93], dtype=np.float32)
SCRIM_DIR /= np.linalg.norm(SCRIM_DIR)
KEY_COLOUR = np.array([1.00, 0.97, 0.92], dtype=np.float32)
FILL_COLOUR = np.array([0.86, 0.92, 1.00], dtype=np.float32) * 0.30
AMBIENT_COLOUR = np.array([0.88, 0.92, 1.00], dtype=np.float32) * 0.26
CAMERA = np.array([FACE_W * 0.5, FACE_H * 0.52, 2400.0], dtype=np.float32)


def key_falloff(x, y):
    """The softbox is close: the face is brightest up left of its centre and falls off."""
    d2 = (x - 330.0) ** 2 + (y - 300.0) ** 2
    return 0.50 + 0.72 * np.exp(-d2 / (2.0 * 450.0**2))


def vignette(x, y):
    dx = (x - FACE_W * 0.5) / FACE_W
    dy = (y - FACE_H * 0.5) / FACE_H
    return 1.0 - 0.30 * (dx * dx + dy * dy)


def _frame(direction):
    up = np.array([0.0, 0.0, 1.0], dtype=np.float32)
    u = np.cross(up, direction)
    u /= np.linalg.norm(u)
    v = np.cross(direction, u)
    return u, v


def _softbox(rx, ry, rz, direction, half_u, half_v, soft):
    u, v = _frame(direction)
    along = rx * direction[0] + ry * direction[1] + rz * direction[2]
    safe = np.maximum(along, 1e-3)
    pu = (rx * u[0] + ry * u[1] + rz * u[2]) / safe
    pv = (rx * v[0] + ry * v[1] + rz * v[2]) / safe
    inside = (1.0 - smoothstep(half_u - soft, half_u + soft, np.abs(pu))) * (
        1.0 - smoothstep(half_v - soft, half_v + soft, np.abs(pv))
    )
    return np.where(along > 0.05, inside, 0.0)


def environment(rx, ry, rz, rough):
    """Radiance seen along reflected rays: (softbox part, everything else)."""
    soft = 0.04 + rough
    key = 3.2 * _softbox(rx, ry, rz, KEY_DIR, 0.42, 0.30, soft)
    fill = 1.3 * _softbox(rx, ry, rz, FILL_DIR, 0.10, 0.55, soft)
    # a light tent: walls bright towards the horizon, the camera's dark opening overhead
    walls = 0.05 + 0.75 * smoothstep(0.30, 0.85, 1.0 - rz)
    room = np.where(rz > 0.0, walls, 0.02)
    # a broad scrim over the set gives the paint its soft sheen, strongest up left
    off = np.arccos(np.clip(rx * SCRIM_DIR[0] + ry * SCRIM_DIR[1] + rz * SCRIM_DIR[2], -1.0, 1.0))
    scrim = 0.45 * np.exp(-0.5 * (off / (0.10 + rough)) ** 2)
    return key, fill + room + scrim
