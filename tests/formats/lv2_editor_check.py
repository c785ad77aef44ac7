#!/usr/bin/python3
"""The LV2's editor in jalv.gtk3, the way a user opens it: on a JACK server of its own (dummy
backend) under the X server in $DISPLAY, once with Gain at 0 and once at 1, set by symbol on
jalv's command line. The window must show the editor, and the two must differ only where the
Gain knob is: the knob shows the host's value. Saves the second screenshot.

Usage: lv2_editor_check.py PLUGIN_URI SCREENSHOT (with LV2_PATH holding only the bundle)
"""
import os
import sys
import tempfile
import time

from PIL import ImageChops

from standalone_check import screenshot, with_window
from standalone_jack_check import REGISTRY, remove_leftovers, start_server


def shown(uri, env, gain, path):
    def look(x, window):
        time.sleep(3)  # let the host hand the values over and the editor paint them
        picture = screenshot(window, path)
        colours = picture.resize((32, 32)).getcolors(1024)
        assert colours and len(colours) > 20, "the window shows next to nothing"
        return picture

    return with_window(["jalv.gtk3", "-c", f"p0={gain}", "-c", "p1=0.3", uri], env, look)


def main():
    uri, path = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryFile() as jack_log:
        server_name = f"grindle-check-{os.getpid()}"
        os.environ["JACK_DEFAULT_SERVER"] = server_name
        env = dict(os.environ, HOME=home, JACK_NO_START_SERVER="1")
        registry_was_there = os.path.exists(os.path.join("/dev/shm", REGISTRY))
        server, client = start_server(env, jack_log)
        client.close()
        try:
            low = shown(uri, env, 0.0, os.path.join(home, "low.png"))
            high = shown(uri, env, 1.0, path)
        finally:
            server.terminate()
            server.wait(timeout=30)
            remove_leftovers(server_name, registry_was_there)

    assert low.size == high.size, f"the window is {low.size}, then {high.size}"
    width, height = high.size
    assert width >= 330 and height >= 360, f"the window, {width} x {height}, is smaller than the editor"
    changed = ImageChops.difference(low, high).getbbox()
    assert changed is not None, "the Gain knob looks the same at 0 and at 1"
    left, top, right, bottom = changed
    assert right - left <= 80 and bottom - top <= 80, f"more than the knob changed: {changed}"
    print(f"report: jalv.gtk3 shows the editor in a {width} x {height} window; from p0=0 to p0=1 "
          f"only the {right - left} x {bottom - top} pixels at ({left}, {top}) change, where the "
          "Gain knob is")


if __name__ == "__main__":
    main()
