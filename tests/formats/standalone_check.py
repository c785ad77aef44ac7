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


def run_once(command, env, shot=None, editor_width=330):
    """Starts the program, waits for its window, closes it; returns how long the window took.
    The window must hold the editor at the width given, and little more."""
    started = time.monotonic()

    def look(x, window):
        shown = time.monotonic() - started
        time.sleep(2)  # let it paint
        width = window.get_geometry().width
        assert editor_width <= width <= editor_width + 16, (
            f"the window is {width} pixels wide, for an editor {editor_width} wide")
        if shot:
            picture = screenshot(window, shot)
            colours = picture.resize((32, 32)).getcolors(1024)
            assert colours and len(colours) > 20, "the window shows next to nothing"
        return shown

    return with_window(command, env, look)


def main():
    program, shot = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        # An ALSA configuration that defines no device: a machine without audio hardware.
        empty = os.path.join(home, "no-devices.conf")
        open(empty, "w").close()
        env = dict(os.environ, HOME=home, ALSA_CONFIG_PATH=empty)
        settings = os.path.join(home, ".config", TITLE + ".settings")

        shown = run_once([program], env)
        saved = ET.parse(settings).getroot()
        first = saved.find("VALUE[@name='filterState']")
        assert first is not None, "the settings file holds no knob settings"
        defaults = state_values(juce_base64_decode(first.get("val")))
        assert defaults["p0"] == 0.5 and defaults["drywet"] == 100.0, defaults

        first.set("val", juce_base64_encode(state_block(MOVED, editor_size=110.0)))
        ET.ElementTree(saved).write(settings, encoding="UTF-8", xml_declaration=True)
        run_once([program], env, shot, editor_width=363)
        again = ET.parse(settings).getroot().find("VALUE[@name='filterState']")
        kept = state_values(juce_base64_decode(again.get("val")))
        for key, value in MOVED.items():
            assert abs(kept[key] - value) < 1e-4, f"{key}: saved {value}, came back {kept[key]}"
    print(f"standalone: window shown {shown:.1f} s after start, closed cleanly, "
          f"knob settings and the editor's size kept across starts")


if __name__ == "__main__":
    main()
