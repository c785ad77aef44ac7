#!/usr/bin/python3
"""What Qtractor's controls of the plug-in read, and what the plug-in holds, as Qtractor saves
them in its session file (the values its generic form shows, and the plug-in's state):
  1. a new instance: a session with the plug-in on a track and nothing of it set, opened and
     saved: the controls and the state hold the defaults;
  2. values set: that session with the controls set as Qtractor writes them (by index and name)
     and no state, opened and saved: the controls keep them, fractions and all, and the plug-in's
     state holds them, so they reached it through its ports;
  3. reopened: the session Qtractor saved, opened and saved again: the same;
  4. a session of the LV2 that JUCE's client built, which had no control ports: the state it
     saved (tests/data/lv2's) as Qtractor keeps a plug-in's state, and the values of that
     plug-in's two input control ports, Free Wheeling and Enabled, at their indices then (7 and 8,
     now BypassOff's and Gain's): opened and saved, the plug-in's state must hold every value the
     old one held. What Qtractor's controls read is reported: they start at the defaults.

Qtractor runs under the X server in $DISPLAY on a JACK server of its own (dummy backend), with a
home of its own; it saves on SIGUSR1, as its session managers ask it to. GRINDLE_PRELOAD, when not
empty, is preloaded into it. Runs with LV2_PATH holding only the bundle.

Usage: qtractor_check.py PLUGIN_URI WORK_FOLDER PARAMETERS_JSON LEGACY_STATE_TTL
"""

import base64
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
import xml.etree.ElementTree as ET

from Xlib import X, display, error

from lv2_host_values import LEGACY
from lv2_parameters import AUDIO, parameter_table
from standalone_check import juce_base64_decode, state_values
from standalone_jack_check import REGISTRY, remove_leftovers, start_server

SET = {"pregain": 4.5, "postgain": -2.25, "drywet": 85.0, "pbypass": 1.0, "p0": 0.8, "p1": 0.3,
       "p2": 0.7}


def session(folder, uri, values, state=None):
    """A session file as Qtractor writes one: a monitored stereo track on the Master buses, the
    plug-in on it, its controls holding values ({(index, name): value}) and the plug-in's saved
    state (a state file's Turtle) if any."""
    root = ET.Element("session", name="check", version="Qtractor 0.9.31")
    properties = ET.SubElement(root, "properties")
    ET.SubElement(properties, "directory").text = folder
    ET.SubElement(properties, "sample-rate").text = "48000"
    engine = ET.SubElement(ET.SubElement(root, "devices"), "audio-engine")
    bus = ET.SubElement(engine, "audio-bus", mode="duplex", name="Master")
    ET.SubElement(bus, "channels").text = "2"
    track = ET.SubElement(ET.SubElement(root, "tracks"), "track", type="audio", name="Guitar")
    buses = ET.SubElement(track, "properties")
    ET.SubElement(buses, "input-bus").text = "Master"
    ET.SubElement(buses, "output-bus").text = "Master"
    # Monitored, as a guitarist plays through it: Qtractor runs the plug-in while stopped.
    ET.SubElement(ET.SubElement(track, "state"), "monitor").text = "1"
    plugin = ET.SubElement(ET.SubElement(track, "plugins"), "plugin", type="LV2")
    ET.SubElement(plugin, "filename").text = uri
    ET.SubElement(plugin, "index").text = "0"
    ET.SubElement(plugin, "activated").text = "1"
    if state is not None:
        # As Qtractor keeps it: lilv's Turtle of the state, in Qt's compressed form.
        turtle = state.replace("<>", "<urn:qtractor:state>", 1).encode()
        packed = struct.pack(">I", len(turtle)) + zlib.compress(turtle)
        ET.SubElement(ET.SubElement(plugin, "configs"), "config", type="urn:qtractor:state#type",
                      key="urn:qtractor:state#key").text = base64.b64encode(packed).decode()
    params = ET.SubElement(plugin, "params")
    for (index, name), value in values.items():
        ET.SubElement(params, "param", name=name, index=str(index)).text = repr(value)
    path = os.path.join(folder, "check.qtr")
    with open(path, "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE qtractorSession>\n" + ET.tostring(root, encoding="unicode") + "\n")
    return path


def window_named(x, prefix, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for child in x.screen().root.query_tree().children:
            try:
                name = child.get_full_property(x.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
                if name and name.value.decode(errors="replace").startswith(prefix):
                    return
            except error.BadWindow:
                pass
        time.sleep(0.2)
    raise AssertionError(f"no Qtractor window for {prefix} within {timeout} s")


def opened_and_saved(x, path, env):
    """Qtractor opens the session, runs it a moment and saves it in place."""
    before = os.stat(path).st_mtime_ns
    with tempfile.TemporaryFile() as log:
        qtractor = subprocess.Popen(["qtractor", path], env=env, cwd=os.path.dirname(path),
                                    stdout=log, stderr=subprocess.STDOUT)
        try:
            window_named(x, path, 90)
            time.sleep(2)  # the engine's blocks hand the controls' values to the plug-in
            qtractor.send_signal(signal.SIGUSR1)
            deadline = time.monotonic() + 60
            while os.stat(path).st_mtime_ns == before and time.monotonic() < deadline:
                time.sleep(0.2)
            time.sleep(1)  # written whole
            if os.stat(path).st_mtime_ns == before:
                log.seek(0)
                sys.exit(f"Qtractor did not save {path}:\n{log.read().decode(errors='replace')}")
        finally:
            # It would ask whether to save on the way out: the saved file is all the check needs.
            qtractor.kill()
            qtractor.wait(timeout=30)


def saved(path, keys_by_index):
    """From Qtractor's session file: its controls' values, the port values it saved with the
    plug-in's state, and the plug-in's own state block, each as {ID: value}."""
    plugin = ET.parse(path).getroot().find("tracks/track/plugins/plugin")
    controls = {keys_by_index[int(p.get("index"))]: float(p.text)
                for p in plugin.iter("param") if int(p.get("index")) in keys_by_index}
    config = plugin.find("configs/config")
    assert config is not None, f"Qtractor saved no state of the plug-in in {path}"
    packed = base64.b64decode("".join(config.text.split()))
    state = zlib.decompress(packed[4:]).decode()  # Qt's compressed form: the length, then zlib
    ports = {key: float(value) for key, value in
             re.findall(r'lv2:symbol "(\w+)" ;\s*pset:value ([-+0-9.eE]+)', state)
             if key in keys_by_index.values()}
    block = state_values(juce_base64_decode(re.search(r':StateString> "([^"]+)"', state)[1]))
    return {"Qtractor's controls": controls, "the port values saved with the state": ports,
            "the plug-in's state": block}


def compare(moment, found, wanted):
    for what, values in found.items():
        wrong = [f"{key}: {values.get(key)}, expected {value}" for key, value in wanted.items()
                 if key not in values or abs(values[key] - value) > 1e-5]
        if wrong:
            sys.exit(f"{moment}, {what}:\n  " + "\n  ".join(wrong))
    print(f"report: Qtractor, {moment}: " + "; ".join(found) + " read " +
          ", ".join(f"{k}={v:g}" for k, v in wanted.items()))


def main():
    uri, work, table, legacy_state = sys.argv[1:5]
    table = parameter_table(table)
    keys_by_index = {len(AUDIO) + i: key for i, (key, *_) in enumerate(table)}
    index_of = {key: (index, name) for index, (key, name, *_) in
                zip(keys_by_index, table)}
    defaults = {key: default for key, *_, default in table}

    home = os.path.join(work, "qtractor-home")
    folder = os.path.join(work, "qtractor-session")
    os.makedirs(folder)
    server_name = f"grindle-check-{os.getpid()}"
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"), JACK_DEFAULT_SERVER=server_name,
               JACK_NO_START_SERVER="1")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    if os.environ.get("GRINDLE_PRELOAD"):
        env["LD_PRELOAD"] = os.environ["GRINDLE_PRELOAD"]
    os.environ["JACK_DEFAULT_SERVER"] = server_name
    registry_was_there = os.path.exists(os.path.join("/dev/shm", REGISTRY))
    # One connection throughout: the X server resets whenever its last client leaves.
    x = display.Display()
    with tempfile.TemporaryFile() as jack_log:
        server, client = start_server(env, jack_log)
        client.close()
        try:
            path = session(folder, uri, {})
            opened_and_saved(x, path, env)
            compare("new instance", saved(path, keys_by_index), defaults)

            path = session(folder, uri, {index_of[key]: value for key, value in SET.items()})
            opened_and_saved(x, path, env)
            compare("controls set", saved(path, keys_by_index), SET)
            opened_and_saved(x, path, env)
            compare("session reopened", saved(path, keys_by_index), SET)

            with open(legacy_state, encoding="utf-8") as f:
                state = f.read()
            path = session(folder, uri, {(7, "Free Wheeling"): 0.0, (8, "Enabled"): 1.0}, state)
            opened_and_saved(x, path, env)
            found = saved(path, keys_by_index)
            compare("a session of the LV2 of JUCE's client", {
                "the plug-in's state": found["the plug-in's state"]}, LEGACY)
            controls = found["Qtractor's controls"]
            print("report: Qtractor's controls in that session: " + ", ".join(
                f"{k}={controls[k]:g}" for k in defaults))
        finally:
            server.terminate()
            server.wait(timeout=30)
            remove_leftovers(server_name, registry_was_there)


if __name__ == "__main__":
    main()
