#!/usr/bin/python3
"""The LV2 in console jalv on a private JACK server (dummy backend), driven by its control
symbols as a user types them: a sine into both inputs, the left output recorded.
  1. jalv -c p2=0.25 -c p0=0.8: `controls` reads back those two and the other defaults, and the
     output is that of Level 0.25;
  2. `set p2 1`: `controls` reads 1, and the output rises by the factor of four that Level is;
  3. `set pbypass 1`: the footswitch off, the output is the input, delayed by the latency that
     jalv reports to JACK for the plug-in's outputs;
  4. jalv -l with the state saved by the LV2 that JUCE's client built (no port values in it): the
     plug-in holds the state's values, footswitch off, gains and mix as saved, so the output is
     the clean input at the level those give.
Usage: jalv_console_check.py PLUGIN_URI PARAMETERS_JSON LEGACY_STATE_FOLDER
       (with LV2_PATH holding only the bundle)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy as np

from lv2_parameters import parameter_table
from standalone_jack_check import (PERIOD, REGISTRY, RATE, Recorder, best_lag, dbfs,
                                   harmonic_share, remove_leftovers, sine, start_server)

CLIENT = "grindle-jalv"
# What the legacy state holds (tests/data/lv2/README.md) and the gain of the input they give: the
# pedal out, both gains, and the dry/wet mixer's linear blend.
LEGACY = {"pregain": 4.5, "postgain": -2.25, "drywet": 85.0, "pbypass": 1.0}
LEGACY_GAIN = (LEGACY["drywet"] / 100 * 10 ** ((LEGACY["pregain"] + LEGACY["postgain"]) / 20)
               + 1 - LEGACY["drywet"] / 100)
CONTROL = re.compile(r"^(?:> )*(\w+) = (-?[0-9.]+)$", re.MULTILINE)


class Jalv:
    def __init__(self, uri, env, *options):
        self.process = subprocess.Popen(["stdbuf", "-oL", "jalv", "-x", "-n", CLIENT, *options, uri],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=env, text=True)
        os.set_blocking(self.process.stdout.fileno(), False)
        self.output = ""

    def say(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def controls(self):
        """What `controls` prints: every settable control's value."""
        self.read()
        self.output = ""
        self.say("controls")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            time.sleep(0.2)
            self.read()
            found = dict(CONTROL.findall(self.output))
            if "p2" in found:
                return {key: float(value) for key, value in found.items()}
        raise AssertionError(f"jalv printed no controls: {self.output!r}")

    def read(self):
        chunk = self.process.stdout.read()
        self.output += chunk or ""

    def close(self):
        self.process.stdin.close()
        self.process.terminate()
        self.process.wait(timeout=10)


def reported_latency(env):
    """The plug-in's latency as jalv hands it to JACK (the playback latency of its output, which
    feeds nothing but the recorder), read by jack_lsp."""
    listing = subprocess.run(["jack_lsp", "-l", f"{CLIENT}:audio_out_1"], env=env, check=True,
                             capture_output=True, text=True).stdout
    found = re.search(r"port playback latency = \[ (\d+) (\d+) \]", listing)
    assert found, f"jack_lsp: {listing!r}"
    return int(found.group(1))


def connected(jalv, client, recorder):
    """jalv once its ports are there, the sine in both inputs, both outputs recorded."""
    deadline = time.monotonic() + 30
    while not any(p.shortname == "audio_out_1" for p in client.get_ports(CLIENT + ":")):
        assert time.monotonic() < deadline and jalv.process.poll() is None, "jalv did not come up"
        time.sleep(0.2)
    ports = {p.shortname: p for p in client.get_ports(CLIENT + ":")}
    client.connect(recorder.source, ports["audio_in_1"])
    client.connect(recorder.source, ports["audio_in_2"])
    client.connect(ports["audio_out_1"], recorder.left)
    client.connect(ports["audio_out_2"], recorder.right)
    return jalv


def main():
    uri, table, legacy_state = sys.argv[1], parameter_table(sys.argv[2]), sys.argv[3]
    defaults = {key: default for key, *_, default in table}
    with tempfile.TemporaryFile() as jack_log:
        server_name = f"grindle-check-{os.getpid()}"
        os.environ["JACK_DEFAULT_SERVER"] = server_name
        env = dict(os.environ, JACK_NO_START_SERVER="1")
        registry_was_there = os.path.exists(os.path.join("/dev/shm", REGISTRY))
        server, client = start_server(env, jack_log)
        jalv = None
        try:
            recorder = Recorder(client)
            client.activate()
            jalv = connected(Jalv(uri, env, "-c", "p2=0.25", "-c", "p0=0.8"), client, recorder)

            started = jalv.controls()
            quiet = recorder.record()[0][0]
            jalv.say("set p2 1")
            time.sleep(0.5)
            raised = jalv.controls()
            loud = recorder.record()[0][0]
            jalv.say("set pbypass 1")
            time.sleep(0.5)
            bypassed, bypassed_start = recorder.record()
            latency = reported_latency(env)
            jalv.close()
            jalv = connected(Jalv(uri, env, "-l", legacy_state), client, recorder)
            legacy = recorder.record()[0][0]
            client.deactivate()
            client.close()
        finally:
            if jalv is not None:
                jalv.close()
            server.terminate()
            server.wait(timeout=30)
            remove_leftovers(server_name, registry_was_there)

    wanted = {**defaults, "p2": 0.25, "p0": 0.8}
    wrong = {k: started.get(k) for k, v in wanted.items() if abs(started.get(k, np.nan) - v) > 1e-6}
    assert not wrong, f"controls after -c: {started}, expected {wanted}"
    print("report: jalv -c p2=0.25 -c p0=0.8, controls: " +
          ", ".join(f"{k}={started[k]:g}" for k in wanted))
    assert raised.get("p2") == 1.0, f"controls after set p2 1: {raised}"
    rise = dbfs(loud) - dbfs(quiet)
    assert abs(rise - 20 * np.log10(4)) < 0.1, (
        f"Level 0.25 gives {dbfs(quiet):.2f} dBFS, Level 1 {dbfs(loud):.2f} dBFS")
    print(f"report: Level 0.25 (-c): {dbfs(quiet):.2f} dBFS; set p2 1: {dbfs(loud):.2f} dBFS, "
          f"{rise:+.2f} dB (x4 is {20 * np.log10(4):+.2f} dB); controls reads p2={raised['p2']:g}")
    lag, error = best_lag(bypassed[0], bypassed_start)
    assert error < 1e-6, f"set pbypass 1: {error:.3g} from the input at best"
    # The recorder hears what it played through another client one period later.
    assert lag == PERIOD + latency, (
        f"the input comes out {lag} samples late, one period is {PERIOD}, jalv reports {latency}")
    print(f"report: set pbypass 1: the input itself, {lag} samples late: one JACK period and the "
          f"{latency} samples of latency that the plug-in reports at {RATE} Hz")

    played = dbfs(sine(0, RATE))
    gain = dbfs(legacy) - played
    share = harmonic_share(legacy)
    assert share < 1e-6 and abs(gain - 20 * np.log10(LEGACY_GAIN)) < 0.05, (
        f"jalv -l with the old state: {gain:+.2f} dB, {share:.2g} of the power in harmonics; "
        f"the state's values give {20 * np.log10(LEGACY_GAIN):+.2f} dB and none")
    print(f"report: jalv -l with the state saved by the LV2 of JUCE's client: the clean input at "
          f"{gain:+.2f} dB ({share:.1g} in harmonics), as the state's values give "
          f"({20 * np.log10(LEGACY_GAIN):+.2f} dB); jalv's controls show the defaults, having no "
          "port values from that state")


if __name__ == "__main__":
    main()
