#!/usr/bin/python3
"""What Ardour (headless, a home of its own) reads of the plug-in's seven control ports, and what
the plug-in holds, in two sessions:
  1. a new one: its controls must read the defaults on a new instance, the values set through them,
     and the same after the session is saved and opened again; the state saved with it must hold
     them too;
  2. the session that Ardour saved with the LV2 built by JUCE's client, which had no control
     ports (tests/data/lv2/legacy-session): opened and saved again, the plug-in's state must hold
     every value it held. What Ardour's controls read there is reported: such a session holds no
     port values, so they start at the defaults.

Runs with LV2_PATH holding only the bundle.
Usage: lv2_host_values.py PLUGIN_URI WORK_FOLDER PARAMETERS_JSON FIXTURE_SESSION
"""

import glob
import os
import re
import shutil
import subprocess
import sys

from lv2_parameters import parameter_table
from standalone_check import juce_base64_decode, state_values

SET_IN_ARDOUR = {"pregain": 4.5, "postgain": -2.25, "drywet": 85.0, "pbypass": 1.0, "p0": 0.3,
                 "p1": 0.7, "p2": 0.6}
# What the legacy session's state holds (tests/data/lv2/README.md).
LEGACY = SET_IN_ARDOUR
READING = re.compile(r"^ardour: ([^:]+): (.*)$", re.MULTILINE)


def ardour(uri, session, values=None):
    """Ardour's readings by moment, each as {name: value}."""
    env = {**os.environ, "GRINDLE_LV2_URI": uri, "GRINDLE_SESSION": session}
    if values is not None:
        env["GRINDLE_VALUES"] = values
    script = os.path.join(os.path.dirname(__file__), "ardour_lv2_values.lua")
    run = subprocess.run(["ardour7-lua", script], env=env, capture_output=True, text=True,
                         timeout=300)
    readings = {moment: dict((name, float(value)) for name, value in
                             (pair.split("=") for pair in line.split("; ") if pair))
                for moment, line in READING.findall(run.stdout)}
    if run.returncode != 0 or not readings:
        print(run.stdout, run.stderr)
        sys.exit("Ardour failed")
    return readings


def saved_state(session):
    states = sorted(glob.glob(os.path.join(session, "plugins", "*", "state*", "state.ttl")),
                    key=os.path.getmtime)
    if not states:
        sys.exit(f"Ardour saved no state of the plug-in in {session}")
    with open(states[-1], encoding="utf-8") as f:
        literal = re.search(r':StateString> "([^"]+)"', f.read())
    return state_values(juce_base64_decode(literal.group(1)))


def compare(what, found, wanted):
    wrong = [f"{key}: {found.get(key)}, expected {value}" for key, value in wanted.items()
             if key not in found or abs(found[key] - value) > 1e-5]
    if wrong:
        sys.exit(f"{what}:\n  " + "\n  ".join(wrong))
    print(f"report: {what}: " + ", ".join(f"{k}={found[k]:g}" for k in wanted))


def main():
    uri, work, table, fixture = sys.argv[1:5]
    table = parameter_table(table)
    names = {key: name for key, name, *_ in table}
    defaults = {key: default for key, *_, default in table}
    by_name = lambda reading: {key: reading.get(names[key]) for key in names}

    session = os.path.join(work, "values-session")
    readings = ardour(uri, session,
                      ";".join(f"{names[key]}={value}" for key, value in SET_IN_ARDOUR.items()))
    compare("Ardour's controls, new instance", by_name(readings["new instance"]), defaults)
    compare("Ardour's controls, set", by_name(readings["set"]), SET_IN_ARDOUR)
    compare("Ardour's controls, session reopened", by_name(readings["reopened"]), SET_IN_ARDOUR)
    compare("the state Ardour saved", saved_state(session), SET_IN_ARDOUR)

    legacy = os.path.join(work, "legacy-session")
    shutil.copytree(fixture, legacy)
    opened = ardour(uri, legacy)["opened"]
    compare("the session saved with the LV2 of JUCE's client, opened and saved again: the "
            "plug-in's state", saved_state(legacy), LEGACY)
    print("report: Ardour's controls in that session: " +
          ", ".join(f"{k}={v:g}" for k, v in by_name(opened).items()))


if __name__ == "__main__":
    main()
