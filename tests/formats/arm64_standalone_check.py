#!/usr/bin/python3
"""Runs the arm64 standalone program under qemu on the X server in $DISPLAY, on a machine without
audio devices: it must show its window with the pedal drawn as in the editor picture and quit when
the window is closed.

Usage: arm64_standalone_check.py PROGRAM EDITOR.png SCREENSHOT.png
"""

import os
import sys
import tempfile

from standalone_check import run_once
from windows_standalone_check import pedal_in


def main():
    program, editor_picture, shot = sys.argv[1:]
    with tempfile.TemporaryDirectory() as home:
        # An ALSA configuration that defines no device.
        empty = os.path.join(home, "no-devices.conf")
        open(empty, "w").close()
        env = dict(os.environ, HOME=home, ALSA_CONFIG_PATH=empty)
        shown, _ = run_once(["qemu-aarch64", "-L", "/", program], env, shot)
    print(f"program: shown {shown:.1f} s after start under qemu, "
          f"{pedal_in(shot, editor_picture)}, closed cleanly")


if __name__ == "__main__":
    main()
