#!/usr/bin/python3
"""The treble droop of a circuit reference simulated at the model rate.

    /usr/bin/python3 -m tools.model.droop

Quiet white noise (1 mV RMS, 4 s) through the whole pedal at Gain 0.5,
Tone 1, where it stays linear: ngspice at 44100 Hz, which takes the audio
as a linear interpolation, and at four times the rate from the band-limited
input (bandlimit.py). Prints the gain of the first over the second and the
sinc squared that linear interpolation predicts.
"""

from functools import partial

import numpy as np
from scipy.signal import csd, welch

from . import bandlimit, circuit, spice

FREQS = (1000.0, 5000.0, 10000.0, 15000.0, 18000.0)
SECONDS = 4.0
RMS = 0.001


def response(x, y):
    """Gain from x to y around each frequency of FREQS (Welch, 4096 points, +-300 Hz)."""
    f, pxy = csd(x, y, fs=circuit.SAMPLE_RATE, nperseg=4096)
    _, pxx = welch(x, fs=circuit.SAMPLE_RATE, nperseg=4096)
    return np.array([np.abs(pxy[np.abs(f - c) <= 300]).sum() / pxx[np.abs(f - c) <= 300].sum()
                     for c in FREQS])


def main():
    x = RMS * np.random.default_rng(11).standard_normal(int(SECONDS * circuit.SAMPLE_RATE))
    build = partial(circuit.pedal_netlist, gain=0.5, tone=1.0)
    plain = spice.transient(build, x, "src", jobs=2)
    true = bandlimit.transient(build, x, jobs=2)
    skip = int(0.3 * circuit.SAMPLE_RATE)
    ratio = 20 * np.log10(response(x[skip:], plain[skip:]) / response(x[skip:], true[skip:]))
    predicted = 40 * np.log10(np.sinc(np.array(FREQS) / circuit.SAMPLE_RATE))
    print("| frequency | 44100 Hz over band-limited (dB) | sinc squared (dB) |\n|---|---|---|")
    for f, r, p in zip(FREQS, ratio, predicted):
        print(f"| {f / 1000:g} kHz | {r:+.2f} | {p:+.2f} |")


if __name__ == "__main__":
    main()
