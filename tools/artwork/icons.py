#!/usr/bin/python3
"""Makes the program's desktop icons from the pedal face in resources/ (hicolor sizes).

Usage: /usr/bin/python3 tools/artwork/icons.py [--out DIR]
"""

import argparse
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
# The knobs and the name plate: what tells the pedal apart at a glance.
CROP = (140, 72, 740, 672)
SIZES = (16, 32, 48, 64, 128, 256)
WORK = 1024


def icon():
    face = Image.open(os.path.join(RESOURCES, "thegrindle_bg0.jpg")).convert("RGB")
    square = face.crop(CROP).resize((WORK, WORK), Image.LANCZOS)
    mask = Image.new("L", (WORK, WORK), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, WORK - 1, WORK - 1), radius=WORK // 6, fill=255)
    square.putalpha(mask)
    return square


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(RESOURCES, "icons"))
    args = parser.parse_args()
    big = icon()
    for size in SIZES:
        folder = os.path.join(args.out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        big.resize((size, size), Image.LANCZOS).save(
            os.path.join(folder, "the-grindle.png"), optimize=True
        )


if __name__ == "__main__":
    main()
