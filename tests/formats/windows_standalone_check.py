#!/usr/bin/python3
"""Runs the Windows program under Wine on the X server in $DISPLAY: it must show its window with
the pedal drawn as in the editor picture and quit when the window is closed.

Usage: windows_standalone_check.py WINE PROGRAM.exe EDITOR.png SCREENSHOT.png
"""

import os
import sys

import numpy as np
from PIL import Image

from standalone_check import run_once


def best_match(window, editor):
    """Where in the window the editor picture fits best, and the mean difference there."""
    best = None
    for top in range(window.shape[0] - editor.shape[0] + 1):
        for left in range(window.shape[1] - editor.shape[1] + 1):
            part = window[top : top + editor.shape[0], left : left + editor.shape[1]]
            difference = np.abs(part - editor).mean()
            if best is None or difference < best[0]:
                best = (difference, left, top)
    return best


def pedal_in(shot, editor_picture):
    """Checks that the screenshot shows the pedal as the editor picture does; says where."""
    window = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    editor = np.asarray(Image.open(editor_picture).convert("RGB"), dtype=np.int16)
    assert all(w >= e for w, e in zip(window.shape, editor.shape)), (
        f"the window, {window.shape[1]} x {window.shape[0]}, is smaller than the pedal")
    difference, left, top = best_match(window, editor)
    # The same drawing code as the editor picture: only the rasterising of text differs a little.
    assert difference < 1, (
        f"the pedal is not in the window (nearest at {left}, {top}: {difference:.2f})")
    return (f"window {window.shape[1]} x {window.shape[0]}, the pedal at ({left}, {top}) "
            f"differs from the editor picture by {difference:.2f} of 255")


def main():
    wine, program, editor_picture, shot = sys.argv[1:]
    shown, _ = run_once([wine, program], dict(os.environ), shot)
    print(f"program: shown {shown:.1f} s after start, {pedal_in(shot, editor_picture)}, "
          f"closed cleanly")


if __name__ == "__main__":
    main()
