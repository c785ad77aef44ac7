"""Printed lettering as coverage masks, set in the committed bold typeface."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

# Debian's fonts-play; committed byte for byte as resources/EurostileBold.ttf
FONT_PATH = "/usr/share/fonts/truetype/play/Play-Bold.ttf"


def text_mask(width, height, ss, text, size, centre, tracking=0.0):
    """Coverage (0..1) of `text` in a supersampled picture of width x height output pixels.

    `size` is the cap height in output pixels, `centre` the middle of the caps, `tracking` the
    extra space between letters in output pixels."""
    probe = ImageFont.truetype(FONT_PATH, 1000)
    cap_ratio = -probe.getbbox("H", anchor="ls")[1] / 1000.0
    font = ImageFont.truetype(FONT_PATH, int(round(size * ss / cap_ratio)))
    cap = -font.getbbox("H", anchor="ls")[1]
    advances = [font.getlength(c) for c in text]
    total = sum(advances) + tracking * ss * (len(text) - 1)
    picture = Image.new("L", (width * ss, height * ss), 0)
    draw = ImageDraw.Draw(picture)
    pen = centre[0] * ss - total * 0.5
    baseline = centre[1] * ss + cap * 0.5
    for c, advance in zip(text, advances):
        draw.text((pen, baseline), c, font=font, fill=255, anchor="ls")
        pen += advance + tracking * ss
    return np.asarray(picture, dtype=np.float32) / 255.0
