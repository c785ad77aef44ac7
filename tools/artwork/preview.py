#!/usr/bin/python3
"""Composes the 330 x 360 editor view from the committed pictures, as the editor lays them out,
to check that knobs, LED and footswitch sit on the face without a seam.

Usage: /usr/bin/python3 tools/artwork/preview.py OUT.png [--values D T L] [--off] [--pressed]
"""

import argparse
import os

from PIL import Image, ImageDraw, ImageFont

import layout
from lettering import FONT_PATH

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
SHOWN = 3.0 / 8.0


def _open(name):
    return Image.open(os.path.join(RESOURCES, name)).convert("RGB")


def _shown(rect):
    return tuple(int(v * SHOWN) for v in rect)


def _frame(value):
    index = min(max(int(value * (layout.FRAMES - 1) + 0.5), 0), layout.FRAMES - 1)
    return index % 8, index // 8


def compose(values, led_on, pressed):
    view = _open("thegrindle_bg0.jpg").resize((330, 360), Image.LANCZOS)
    switch = _open("ts808_switch_pressed.jpg" if pressed else "ts808_switch_unpressed.jpg")
    x, y, w, h = _shown(layout.SWITCH_RECT)
    view.paste(switch.resize((w, h), Image.LANCZOS), (x, y))
    for i, (rect, value) in enumerate(zip(layout.KNOB_RECTS, values)):
        sheet = _open(f"ts808_knob{i}_sheet.jpg")
        column, row = _frame(value)
        fw, fh = rect[2], rect[3]
        cell = sheet.crop((column * fw, row * fh, (column + 1) * fw, (row + 1) * fh))
        x, y, w, h = _shown(rect)
        view.paste(cell.resize((w, h), Image.LANCZOS), (x, y))
    if led_on:
        x, y, w, h = _shown(layout.LED_RECT)
        view.paste(_open("ts808_led_on.jpg").resize((w, h), Image.LANCZOS), (x, y))

    bar = Image.new("RGBA", (330, 33))
    for row in range(33):
        alpha = int(round(191 + (64 - 191) * row / 32))
        ImageDraw.Draw(bar).line([(0, row), (329, row)], fill=(0, 0, 0, alpha))
    view = view.convert("RGBA")
    view.alpha_composite(bar)
    font = ImageFont.truetype(FONT_PATH, 14)
    ImageDraw.Draw(view).text((33, 16), "THE GRINDLE", font=font, fill="white", anchor="lm")
    return view.convert("RGB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--values", nargs=3, type=float, default=[0.5, 0.5, 1.0])
    parser.add_argument("--off", action="store_true", help="pedal bypassed: LED dark")
    parser.add_argument("--pressed", action="store_true", help="footswitch held down")
    args = parser.parse_args()
    compose(args.values, not args.off, args.pressed).save(args.out)


if __name__ == "__main__":
    main()
