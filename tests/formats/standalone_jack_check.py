#!/usr/bin/python3
"""Plays the standalone program through JACK as a guitarist would: a private JACK server on the
dummy backend, a sine into the program's first input only, both of its outputs recorded. With the
pedal on, both speakers must carry the same processed guitar; with the footswitch off, both must
carry the input itself, delayed only. With the second input chosen alone in the settings, a sine
into that input must come out processed the same way.

Runs under the X server in $DISPLAY and touches nothing of the user's: its own HOME, its own
JACK server name.

Usage: standalone_jack_check.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

import jack
import numpy as np

from standalone_check import TITLE, juce_base64_encode, state_block, with_window

RATE = 48000
PERIOD = 256
FREQUENCY = 220.0
AMPLITUDE = 0.25  # -12 dBFS peak, a hot pickup
SETTLE = RATE  # the program's smoothers and the connections settle first
RECORDED = 2 * RATE
LONGEST_LAG = 8 * PERIOD
REGISTRY = "jack-shm-registry"


def sine(first, count):
    n = np.arange(first, first + count, dtype=np.float64)
    return (AMPLITUDE * np.sin(2 * np.pi * FREQUENCY / RATE * n)).astype(np.float32)


def write_settings(home, bypass, second_input):
    """The program's settings file: JACK's system ports, input unmuted, the footswitch given, and
    either no channel choice (the program opens the channels it asks for by default) or the
    second input alone, as the settings' list of inputs chooses it."""
    root = ET.Element("PROPERTIES")
    setup = ET.SubElement(ET.SubElement(root, "VALUE", name="audioSetup"), "DEVICESETUP")
    setup.attrib.update(deviceType="JACK", audioInputDeviceName="system",
                        audioOutputDeviceName="system", audioDeviceRate=str(RATE),
                        audioDeviceBufferSize=str(PERIOD))
    if second_input:
        setup.set("audioDeviceInChans", "10")
    ET.SubElement(root, "VALUE", name="shouldMuteInput", val="0")
    ET.SubElement(root, "VALUE", name="filterState",
                  val=juce_base64_encode(state_block({"pbypass": bypass})))
    folder = os.path.join(home, ".config")
    os.makedirs(folder, exist_ok=True)
    settings = os.path.join(folder, TITLE + ".settings")
    ET.ElementTree(root).write(settings, encoding="UTF-8", xml_declaration=True)
    return settings


def start_server(env, log):
    # Synchronous: every client finishes each period before the next, so no samples go missing
    # on a busy machine.
    server = subprocess.Popen(["jackd", "--no-realtime", "--sync", "-d", "dummy", "-r", str(RATE),
                               "-p", str(PERIOD), "-w", str(PERIOD * 1_000_000 // RATE), "-C", "2", "-P", "2"],
                              env=env, stdout=log, stderr=subprocess.STDOUT)
    # Quiet while the server is not up yet; libjack says so at every attempt.
    jack.set_error_function(lambda message: None)
    deadline = time.monotonic() + 30
    try:
        while time.monotonic() < deadline:
            try:
                return server, jack.Client("grindle-check", no_start_server=True)
            except jack.JackOpenError:
                assert server.poll() is None, "jackd stopped"
                time.sleep(0.2)
    finally:
        jack.set_error_function()
    raise AssertionError("jackd did not come up within 30 s")


class Recorder:
    """Plays the sine on its one output and records the program's two outputs."""

    def __init__(self, client):
        self.client = client
        self.source = client.outports.register("guitar")
        self.left = client.inports.register("left")
        self.right = client.inports.register("right")
        self.frame = 0
        self.start = None
        self.first = None
        self.taken = np.zeros((2, RECORDED), dtype=np.float32)
        self.filled = 0
        self.done = threading.Event()
        client.set_process_callback(self.process)

    def process(self, frames):
        self.source.get_array()[:] = sine(self.frame, frames)
        if self.start is not None and self.frame >= self.start and not self.done.is_set():
            if self.filled == 0:
                self.first = self.frame
            count = min(frames, RECORDED - self.filled)
            self.taken[0, self.filled : self.filled + count] = self.left.get_array()[:count]
            self.taken[1, self.filled : self.filled + count] = self.right.get_array()[:count]
            self.filled += count
            if self.filled == RECORDED:
                self.done.set()
        self.frame += frames

    def record(self):
        """Returns the two outputs and the frame of the sine that was playing at their start."""
        self.filled = 0
        self.done.clear()
        self.start = self.frame + SETTLE
        assert self.done.wait(30), "the recording did not fill within 30 s"
        self.start = None
        return self.taken.copy(), self.first


def wire(client, recorder, guitar_port):
    """Only the sine into the given input of the program; its two outputs into the recorder.

    Every connection the program made is undone first, as in a patchbay: the program's device
    restarts with each change, down to no connected port at all."""
    deadline = time.monotonic() + 30
    while True:
        ports = {p.shortname: p for p in client.get_ports(TITLE + ":")}
        if {guitar_port, "out_1", "out_2"} <= ports.keys():
            break
        assert time.monotonic() < deadline, f"the program's JACK ports: {sorted(ports)}"
        time.sleep(0.2)
    # Both outputs at once first: for a moment the guitar is in and no speaker is out.
    for inputs in (False, True):
        for port in (p for p in ports.values() if p.is_input == inputs):
            for other in client.get_all_connections(port):
                client.disconnect(*((other, port) if port.is_input else (port, other)))
        time.sleep(0.5)
    client.connect(recorder.source, ports[guitar_port])
    client.connect(ports["out_1"], recorder.left)
    client.connect(ports["out_2"], recorder.right)
    feeding = {p.name: [s.name for s in client.get_all_connections(p)]
               for p in ports.values() if p.is_input}
    assert feeding[ports[guitar_port].name] == [recorder.source.name], feeding
    assert all(not sources for name, sources in feeding.items()
               if name != ports[guitar_port].name), feeding
    return len(feeding)


def play(program, env, recorder, bypass, second_input=False):
    """Starts the program with the footswitch and input as given, records it, closes it."""
    settings = write_settings(env["HOME"], bypass, second_input)

    def record(x, window):
        inputs = wire(recorder.client, recorder, "in_2" if second_input else "in_1")
        taken, start = recorder.record()
        return taken, start, inputs

    taken, start, inputs = with_window([program], env, record)
    saved = ET.parse(settings).getroot().find("VALUE[@name='audioSetup']/DEVICESETUP")
    assert saved is not None and saved.get("deviceType") == "JACK", "JACK not kept as the device"
    return taken, start, inputs


def remove_leftovers(server_name, registry_was_there):
    """What a JACK server and its clients leave in shared memory: the semaphores named after the
    server, and the registry of all servers when it was not there before and no other uses it."""
    shm = "/dev/shm"
    for name in os.listdir(shm):
        if name.startswith("jack_sem.") and f"_{server_name}_" in name:
            os.remove(os.path.join(shm, name))
    others = [name for name in os.listdir(shm) if name.startswith("jack") and name != REGISTRY]
    if not registry_was_there and not others and os.path.exists(os.path.join(shm, REGISTRY)):
        os.remove(os.path.join(shm, REGISTRY))


def dbfs(x):
    return 20 * np.log10(max(float(np.sqrt(np.mean(np.square(x, dtype=np.float64)))), 1e-12))


def best_lag(channel, start):
    """The delay, in samples, at which the recorded channel is closest to the sine played."""
    played = sine(start - LONGEST_LAG, LONGEST_LAG + channel.size)
    errors = [np.max(np.abs(channel - played[LONGEST_LAG - lag : LONGEST_LAG - lag + channel.size]))
              for lag in range(LONGEST_LAG)]
    lag = int(np.argmin(errors))
    return lag, float(errors[lag])


def harmonic_share(channel):
    """The share of the channel's power away from the sine's own frequency."""
    spectrum = np.abs(np.fft.rfft(channel * np.hanning(channel.size))) ** 2
    bin_ = int(round(FREQUENCY * channel.size / RATE))
    return 1 - spectrum[bin_ - 3 : bin_ + 4].sum() / spectrum.sum()


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryFile() as jack_log:
        # An ALSA configuration that defines no device: only JACK has any.
        empty = os.path.join(home, "no-devices.conf")
        open(empty, "w").close()
        # A server of its own name, for this client, jackd and the program alike.
        server_name = f"grindle-check-{os.getpid()}"
        os.environ["JACK_DEFAULT_SERVER"] = server_name
        env = dict(os.environ, HOME=home, ALSA_CONFIG_PATH=empty)
        registry_was_there = os.path.exists(os.path.join("/dev/shm", REGISTRY))
        server, client = start_server(env, jack_log)
        try:
            recorder = Recorder(client)
            client.activate()
            on, on_start, inputs = play(program, env, recorder, 0.0)
            off, off_start, _ = play(program, env, recorder, 1.0)
            second, _, _ = play(program, env, recorder, 0.0, second_input=True)
            client.deactivate()
            client.close()
        finally:
            server.terminate()
            server.wait(timeout=30)
            remove_leftovers(server_name, registry_was_there)

    left, right = on
    print(f"report: JACK: sine at {dbfs(sine(0, RATE)):.1f} dBFS into in_1 of the program's "
          f"{inputs} input port(s), nothing else into them")
    assert dbfs(left) > -40, f"the pedal gives {dbfs(left):.1f} dBFS on the left"
    assert np.array_equal(left, right), (
        f"left and right differ by up to {np.max(np.abs(left - right)):.3g}")
    share = harmonic_share(left)
    assert share > 0.001, f"the pedal on sounds like a clean sine ({share:.2%} harmonics)"
    print(f"report: pedal on: left {dbfs(left):.1f} dBFS, right {dbfs(right):.1f} dBFS, "
          f"identical sample for sample; {100 * share:.2g} % of the power in harmonics")

    left, right = second
    assert dbfs(left) > -40, f"the second input alone gives {dbfs(left):.1f} dBFS on the left"
    assert np.array_equal(left, right), "the second input alone: left and right differ"
    assert harmonic_share(left) > 0.001, "the second input alone sounds like a clean sine"
    print(f"report: second input chosen alone, sine into in_2: left {dbfs(left):.1f} dBFS, "
          f"right {dbfs(right):.1f} dBFS, identical; "
          f"{100 * harmonic_share(left):.2g} % of the power in harmonics")

    for name, channel in zip(("left", "right"), off):
        lag, error = best_lag(channel, off_start)
        assert error < 1e-6, f"footswitch off, {name}: {error:.3g} from the input at best"
        print(f"report: footswitch off, {name}: {dbfs(channel):.1f} dBFS, the input delayed by "
              f"{lag} samples, largest difference {error:.1g}, "
              f"{100 * harmonic_share(channel):.2g} % of the power in harmonics")


if __name__ == "__main__":
    main()
