"""From linear light to the committed 8-bit files."""

import numpy as np
from PIL import Image

EXPOSURE = 1.15


def to_srgb8(linear):
    """Filmic shoulder for the highlights, then the sRGB curve."""
    x = np.maximum(linear * EXPOSURE, 0.0)
    mapped = x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14)
    mapped = np.clip(mapped, 0.0, 1.0)
    srgb = np.where(mapped <= 0.0031308, 12.92 * mapped, 1.055 * mapped ** (1.0 / 2.4) - 0.055)
    return (np.clip(srgb, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def save_jpeg(path, linear, quality):
    picture = Image.fromarray(to_srgb8(linear), "RGB")
    picture.save(path, "JPEG", quality=quality, subsampling=2, optimize=True)
