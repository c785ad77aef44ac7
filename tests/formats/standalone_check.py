#!/usr/bin/python3
"""Runs the standalone program under the X server in $DISPLAY as a user would: it must start
without an audio device, show the pedal, quit when its window is closed, save its settings and
bring the knob settings and the editor's size back at the next start.

Usage: standalone_check.py PROGRAM SCREENSHOT.png
"""

import os
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from PIL import Image
from Xlib import X, display, error, protocol
from Xlib.ext import xtest

TITLE = "The Grindle"
# A saved state with every knob away from its default; the second start must keep these.
MOVED = {"pregain": 6.0, "postgain": -3.5, "drywet": 80.0, "pbypass": 0.0,
         "p0": 0.83, "p1": 0.27, "p2": 0.64}
# JUCE's own base64 alphabet, used for binary values in its settings files.
ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64_decode(text):
    size, _, chars = text.partition(".")
    value = 0
    for i, c in enumerate(chars):
        value |= ALPHABET.index(c) << (6 * i)
    size = int(size)
    return (value & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def juce_base64_encode(data):
    value = int.from_bytes(data, "little")
    count = len(data) * 8 // 6 + 3
    return f"{len(data)}." + "".join(ALPHABET[(value >> (6 * i)) & 63] for i in range(count))


def state_values(block):
    magic, length = struct.unpack_from("<4sI", block)
    assert magic == b"VC2!", f"not a saved state: {block[:8]!r}"
    root = ET.fromstring(block[8 : 8 + length])
    return {p.get("id"): float(p.get("value")) for p in root.iter("PARAM")}


def state_block(values, editor_size=None):
    root = ET.Element("TheGrindleVelmora", plugin_version="1")
    for key, value in values.items():
        ET.SubElement(root, "PARAM", id=key, value=repr(value))
    if editor_size is not None:
        ET.SubElement(root, "EDITOR", size=repr(editor_size))
    text = b'<?xml version="1.0" encoding="UTF-8"?> ' + ET.tostring(root)
    return struct.pack("<4sI", b"VC2!", len(text)) + text + b"\0"


def editor_size(block):
    """The editor's size a saved state holds, in percent; 100 when it holds none."""
    magic, length = struct.unpack_from("<4sI", block)
    editor = ET.fromstring(block[8 : 8 + length]).find("EDITOR")
    return 100.0 if editor is None else float(editor.get("size"))


def title(x, window):
    """The window's title, of whichever text type it is (JUCE writes it as UTF-8)."""
    name = window.get_full_property(x.intern_atom("WM_NAME"), X.AnyPropertyType)
    return name.value.decode(errors="replace") if name else None


def find_window(x, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for child in x.screen().root.query_tree().children:
            try:
                if child.get_attributes().map_state == X.IsViewable and title(x, child) == TITLE:
                    return child
            except error.BadWindow:
                pass  # closed since the list was taken: Wine makes and drops windows at start-up
        time.sleep(0.2)
    raise AssertionError(f"no window named {TITLE!r} within {timeout} s")


def screenshot(window, path):
    geometry = window.get_geometry()
    raw = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    picture = Image.frombytes("RGB", (geometry.width, geometry.height), raw.data, "raw", "BGRX")
    picture.save(path)
    return picture


def close(x, window):
    """What a desktop's close button sends: WM_DELETE_WINDOW."""
    protocols = x.intern_atom("WM_PROTOCOLS")
    delete = x.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    x.flush()


def with_window(command, env, while_shown):
    """Starts the program, waits for its window, calls while_shown(x, window), then closes the
    window and checks that the program quit cleanly; returns what while_shown returned."""
    x = display.Display()
    # A desktop's window manager makes these before any program starts; JUCE looks for them then.
    for atom in ("WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"):
        x.intern_atom(atom)
    x.sync()
    log = tempfile.TemporaryFile()
    process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        window = find_window(x, 90)
        result = while_shown(x, window)
        close(x, window)
        code = process.wait(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    log.seek(0)
    output = log.read().decode(errors="replace")
    assert code == 0, f"exit code {code} after a close request; it printed:\n{output}"
    for sign in ("Leaked objects", "leak", "Segmentation", "Assertion"):
        assert sign not in output, f"it printed {sign!r}:\n{output}"
    return result


def drag_corner(x, window, dx, dy):
    """Drags the window's bottom right corner by the mouse, as a user resizes it; returns the
    window's new width and height."""
    geometry = window.get_geometry()
    origin = window.translate_coords(x.screen().root, 0, 0)
    start_x, start_y = -origin.x + geometry.width - 2, -origin.y + geometry.height - 2
    xtest.fake_input(x, X.MotionNotify, x=start_x, y=start_y)
    x.sync()
    time.sleep(0.3)
    xtest.fake_input(x, X.ButtonPress, 1)
    for step in range(1, 11):
        x.sync()
        time.sleep(0.1)
        xtest.fake_input(x, X.MotionNotify, x=start_x + dx * step // 10,
                         y=start_y + dy * step // 10)
    xtest.fake_input(x, X.ButtonRelease, 1)
    x.sync()
    time.sleep(1)
    geometry = window.get_geometry()
    return geometry.width, geometry.height


def run_once(command, env, shot=None, editor_width=330, resize=False):
    """Starts the program, waits for its window, closes it; returns how long the window took,
    and the editor's width after resizing the window by its corner when asked to.
    The window must hold the editor at the width given, and little more."""
    started = time.monotonic()

    def look(x, window):
        shown = time.monotonic() - started
        time.sleep(2)  # let it paint
        geometry = window.get_geometry()
        width = geometry.width
        assert editor_width <= width <= editor_width + 16, (
            f"the window is {width} pixels wide, for an editor {editor_width} wide")
        if resize:
            # What the window holds around the editor: its frame, title bar and banner.
            across, down = width - 330, geometry.height - 360
            new_width, new_height = drag_corner(x, window, 60, 0)
            resized = (new_width - across, new_height - down)
            assert resized[0] > 360, f"the window did not grow: the editor is {resized}"
            assert abs(resized[0] / resized[1] - 110 / 120) < 0.01, (
                f"resized, the editor is {resized}, not in the proportions 110 : 120")
            return shown, resized[0]
        if shot:
            picture = screenshot(window, shot)
            colours = picture.resize((32, 32)).getcolors(1024)
            assert colours and len(colours) > 20, "the window shows next to nothing"
        return shown, None

    return with_window(command, env, look)


def main():
    program, shot = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        # An ALSA configuration that defines no device: a machine without audio hardware.
        empty = os.path.join(home, "no-devices.conf")
        open(empty, "w").close()
        env = dict(os.environ, HOME=home, ALSA_CONFIG_PATH=empty)
        settings = os.path.join(home, ".config", TITLE + ".settings")

        shown, resized_width = run_once([program], env, resize=True)
        saved = ET.parse(settings).getroot()
        first = saved.find("VALUE[@name='filterState']")
        assert first is not None, "the settings file holds no knob settings"
        first_state = juce_base64_decode(first.get("val"))
        defaults = state_values(first_state)
        assert defaults["p0"] == 0.5 and defaults["drywet"] == 100.0, defaults
        size = editor_size(first_state)
        assert abs(size - 100 * resized_width / 330) < 1, (
            f"an editor resized to {resized_width} pixels wide was saved at {size} %")

        first.set("val", juce_base64_encode(state_block(MOVED, editor_size=110.0)))
        ET.ElementTree(saved).write(settings, encoding="UTF-8", xml_declaration=True)
        run_once([program], env, shot, editor_width=363)[0]
        again = ET.parse(settings).getroot().find("VALUE[@name='filterState']")
        kept = state_values(juce_base64_decode(again.get("val")))
        for key, value in MOVED.items():
            assert abs(kept[key] - value) < 1e-4, f"{key}: saved {value}, came back {kept[key]}"
    print(f"standalone: window shown {shown:.1f} s after start, closed cleanly, "
          f"resized by its corner to an editor {resized_width} pixels wide in its proportions, "
          f"knob settings and the editor's size kept across starts")


if __name__ == "__main__":
    main()
