#!/usr/bin/python3
"""Renders every picture of the editor into resources/ (see tools/artwork/README.md).

Usage: /usr/bin/python3 tools/artwork/render_all.py [--out DIR]
"""

import argparse
import os
import shutil
import sys

import numpy as np

import face
import footswitch
import knob
import layout
import led
import logo
import output
from lettering import FONT_PATH
from sprite import Picture

HERE = os.path.dirname(os.path.abspath(__file__))
# Knob positions shown on the face itself (hidden by the knobs at run time): the defaults.
FACE_FRAMES = [64, 64, 127]
QUALITY = 87


def _with(base, rect, sprite):
    picture = base.crop(rect)
    picture.lay(sprite)
    return picture.light()


def knob_sheet(base, rect):
    _, _, w, h = rect
    sheet = np.zeros((h * layout.FRAMES // 8, w * 8, 3), np.float32)
    for frame in range(layout.FRAMES):
        row, column = divmod(frame, 8)
        sheet[row * h : (row + 1) * h, column * w : (column + 1) * w] = _with(
            base, rect, knob.render(rect, layout.knob_angle(frame))
        )
    return sheet


def full_face(base):
    picture = Picture(base.key.copy(), base.rest.copy())
    for rect, frame in zip(layout.KNOB_RECTS, FACE_FRAMES):
        picture.lay(knob.render(rect, layout.knob_angle(frame)), rect[:2])
    picture.lay(led.render(layout.LED_RECT, lit=False), layout.LED_RECT[:2])
    picture.lay(footswitch.render(layout.SWITCH_RECT, pressed=False), layout.SWITCH_RECT[:2])
    return picture.light()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "resources"))
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    def save(name, linear):
        path = os.path.join(out, name)
        output.save_jpeg(path, linear, QUALITY)
        print(f"{name}: {linear.shape[1]} x {linear.shape[0]}, {os.path.getsize(path)} bytes")

    if not os.path.exists(FONT_PATH):
        sys.exit(f"{FONT_PATH} is missing: apt-get install fonts-play")
    shutil.copyfile(FONT_PATH, os.path.join(out, "EurostileBold.ttf"))
    logo.write(os.path.join(out, "logo.svg"))

    base = face.render()
    save("thegrindle_bg0.jpg", full_face(base))
    save("ts808_led_on.jpg", _with(base, layout.LED_RECT, led.render(layout.LED_RECT, lit=True)))
    for state, pressed in (("unpressed", False), ("pressed", True)):
        switch = footswitch.render(layout.SWITCH_RECT, pressed)
        save(f"ts808_switch_{state}.jpg", _with(base, layout.SWITCH_RECT, switch))
    for i, rect in enumerate(layout.KNOB_RECTS):
        save(f"ts808_knob{i}_sheet.jpg", knob_sheet(base, rect))


if __name__ == "__main__":
    main()
