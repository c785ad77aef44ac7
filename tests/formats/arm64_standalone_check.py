#!/usr/bin/python3
"""Runs the arm64 standalone program under qemu on the X server in $DISPLAY, on a machine without
audio devices: it must show its window with the pedal drawn as in the editor picture and quit when
the window is closed.

Usage: arm64_standalone_check.py PROGRAM EDITOR.png SCREENSHOT.png
"""

import os
import sys
import tempfile

import numpy as np
from PIL import Image

from standalone_check import run_once
from windows_standalone_check import best_match


def main():
    program, editor_picture, shot = sys.argv[1:]
    with tempfile.TemporaryDirectory() as home:
        # An ALSA configuration that defines no device.
        empty = os.path.join(home, "no-devices.conf")
        open(empty, "w").close()
        env = dict(os.environ, HOME=home, ALSA_CONFIG_PATH=empty)
        shown = run_once(["qemu-aarch64", "-L", "/", program], env, shot)
    window = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    editor = np.asarray(Image.open(editor_picture).convert("RGB"), dtype=np.int16)
    assert all(w >= e for w, e in zip(window.shape, editor.shape)), (
        f"the window, {window.shape[1]} x {window.shape[0]}, is smaller than the pedal")
    difference, left, top = best_match(window, editor)
    assert difference < 1, (
        f"the pedal is not in the window (nearest at {left}, {top}: {difference:.2f})")
    print(f"program: window {window.shape[1]} x {window.shape[0]} shown {shown:.1f} s after "
          f"start under qemu, the pedal at ({left}, {top}) differs from the editor picture by "
          f"{difference:.2f} of 255, closed cleanly")


if __name__ == "__main__":
    main()
