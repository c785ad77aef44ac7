#!/usr/bin/python3
"""What LV2 hosts read of the plug-in's seven parameters, which it declares as LV2 properties.

On a JACK server of its own (dummy backend), jalv runs the plug-in twice with its generic
interface, printing every message between plug-in and interface:
  1. a new instance, two parameters set by name on jalv's command line: jalv must take both
     names and hear all seven values, those two as set and the rest at their defaults;
  2. the state that Ardour saved after setting every parameter through its own controls: jalv must
     hear all seven values as Ardour set them.
What Ardour's own controls read is reported too; Ardour 7 keeps the values of property controls
on its side only, so they read 0 on a new instance and after reopening a session whatever the
plug-in holds.

Runs under an X display with LV2_PATH holding only the bundle.
Usage: lv2_host_values.py PLUGIN_URI WORK_FOLDER PARAMETERS_JSON (the build's parameters.json)
"""

import glob
import os
import re
import select
import signal
import subprocess
import sys
import time

from lv2_parameters import parameter_table

SET_BY_NAME = {"p0": 0.8, "pregain": 6.0}
SET_IN_ARDOUR = {"pregain": 4.5, "postgain": -2.25, "drywet": 85.0, "pbypass": 1.0, "p0": 0.3,
                 "p1": 0.7, "p2": 0.6}
MESSAGE = re.compile(r"## Plugin => UI \(\d+ bytes\) ##\s*\[\]\s*a patch:Set ;\s*"
                     r"patch:property <[^>]*:(\w+)> ;\s*patch:value \"([^\"]+)\"")


def jalv(uri, count, *options, seconds=20):
    """Runs jalv until the plug-in has told it all count values; returns them and the output."""
    command = ["jalv.gtk3", "--generic-ui", "--dump", *options] + ([uri] if uri else [])
    process = subprocess.Popen(["stdbuf", "-oL", "-eL", *command], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
    output = b""
    deadline = time.monotonic() + seconds
    while len(heard_in(output)) < count and time.monotonic() < deadline:
        if select.select([process.stdout], [], [], 0.2)[0]:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                break
            output += chunk
    process.send_signal(signal.SIGINT)
    output += process.communicate(timeout=10)[0]
    return heard_in(output), output.decode(errors="replace")


def heard_in(output):
    text = output.decode(errors="replace")
    return {key: float(value) for key, value in MESSAGE.findall(text)}


def compare(what, heard, wanted, output):
    wrong = [f"{key}: heard {heard.get(key)}, expected {value}" for key, value in wanted.items()
             if key not in heard or abs(heard[key] - value) > 1e-5]
    if wrong:
        print(output)
        sys.exit(f"{what}:\n  " + "\n  ".join(wrong))
    print(f"report: jalv, {what}: " + ", ".join(f"{k}={heard[k]:g}" for k in wanted))


def main():
    uri, work = sys.argv[1], sys.argv[2]
    table = parameter_table(sys.argv[3])
    names = {key: name for key, name, *_ in table}
    defaults = {key: default for key, *_, default in table}
    server = f"grindle-check-{os.getpid()}"
    os.environ.update(JACK_DEFAULT_SERVER=server, JACK_NO_START_SERVER="1")
    jack = subprocess.Popen(["jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "48000",
                             "-p", "512"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["jack_wait", "-w", "-t", "10"], check=True,
                       stdout=subprocess.DEVNULL)

        options = [f"--control={key}={value}" for key, value in SET_BY_NAME.items()]
        heard, output = jalv(uri, len(table), *options)
        if "unknown control" in output:
            print(output)
            sys.exit("jalv does not know the parameters by their IDs")
        compare("new instance, p0 and pregain set by name", heard,
                {**defaults, **SET_BY_NAME}, output)

        session = os.path.join(work, "values-session")
        values = ";".join(f"{names[key]}={value}" for key, value in SET_IN_ARDOUR.items())
        ardour = subprocess.run(["ardour7-lua", os.path.join(os.path.dirname(__file__),
                                                             "ardour_lv2_values.lua")],
                                env={**os.environ, "GRINDLE_LV2_URI": uri,
                                     "GRINDLE_SESSION": session, "GRINDLE_VALUES": values},
                                capture_output=True, text=True, timeout=300)
        readings = [line for line in ardour.stdout.splitlines() if line.startswith("ardour: ")]
        if ardour.returncode != 0 or len(readings) != 3:
            print(ardour.stdout, ardour.stderr)
            sys.exit("Ardour did not save the session")
        for line in readings:
            print("report: Ardour's own controls, " + line[len("ardour: "):])
        states = sorted(glob.glob(os.path.join(session, "plugins", "*", "state*", "state.ttl")),
                        key=os.path.getmtime)
        if not states:
            sys.exit("Ardour saved no state of the plug-in")
        heard, output = jalv(None, len(table), f"--load={os.path.dirname(states[-1])}")
        compare("the state Ardour saved", heard, SET_IN_ARDOUR, output)
    finally:
        jack.terminate()
        jack.wait(timeout=10)


if __name__ == "__main__":
    main()
