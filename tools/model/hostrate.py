#!/usr/bin/python3
"""The conversions of the four-times drive stage at a host rate of 48000 Hz:
straight up to four times the model rate, and from the model rate back. The
design, and the header the engine compiles in.

    /usr/bin/python3 -m tools.model.hostrate     # rewrites the header

Going through the model rate first (48000 -> 44100, then the half-band steps
up) pays for a second band edge and a second filter each way. Straight to
176400 Hz, the way in only has to keep the images of the pass band (from
48000 - 18000 Hz on) out of the drive network; the way down to the model
rate is the half-band steps as at 44100 Hz, so the networks hear at 48000 Hz
what they were trained on. The way back up has to stop the images of the
model rate's pass band, from 44100 - 18000 Hz on.

Both are linear-phase low-passes on the grid common to the three rates
(7056000 Hz, which 48000, 44100 and 176400 divide), flat to 18 kHz like the
half-band steps: the dry path and the mix need the wet path to be a pure
delay. Equiripple, but not alike across the stop band: on this grid nearly
every image folds somewhere, many into the audible band (four times 48000 Hz
lies 15.6 kHz from 176400 Hz), so the far stop band is held further down than
the near one. Flat at 90 dB throughout, a dozen lines each 90 dB down summed
to a floor of -77 dB under a quiet sine, above the circuit sampled at the
model rate.

The way in stops from 48000 - 18000 Hz, where the images of the pass band
begin; its near stop band, whose images stay above the band and are stopped
again by the half-band steps down, needs less than its far one. The way back
stops from 44100 - 18000 Hz: stopping only from 28 kHz (what folds below 20
kHz) let the images of 16..18 kHz through to 20..22 kHz, which raised the
bright settings' error by a tenth. Their lengths are what makes the round
trip 48 samples at 48000 Hz.
"""

import os

import numpy as np
from scipy.signal import freqz, remez

from . import header
from .circuit import SAMPLE_RATE
from .halfband import HEADER as HALFBAND_HEADER

HOST_RATE = 48000
GRID = 7056000
PASS_HZ = 18000.0
# The near stop band ends here; beyond it the far one. Each conversion weights the two against
# the pass band.
NEAR_STOP_END_HZ = 60000.0
HEADER = os.path.join(os.path.dirname(os.path.dirname(HALFBAND_HEADER)), "rate", "HostRateTaps.h")


class Conversion:
    """A low-pass of length taps on the grid, flat to PASS_HZ and stopping
    from stop_hz, with the gain of its upsampling factor (grid / from_rate)."""

    def __init__(self, name, from_rate, stop_hz, taps, weights, what):
        self.name, self.from_rate, self.stop_hz, self.taps, self.what = name, from_rate, stop_hz, taps, what
        self.weights = weights
        self.gain = GRID // from_rate

    def design(self):
        bands = [0, PASS_HZ, self.stop_hz, NEAR_STOP_END_HZ, NEAR_STOP_END_HZ * 1.02, GRID / 2]
        h = remez(self.taps, bands, [1, 0, 0], weight=[1.0, *self.weights], fs=GRID, maxiter=300,
                  grid_density=16)
        return h * self.gain / h.sum()

    def measure(self, h):
        """Pass-band ripple (dB, both ways) and the peaks of the near and far stop bands (dB)."""
        w, response = freqz(h / self.gain, worN=np.linspace(0, GRID / 2, 400000), fs=GRID)
        db = 20 * np.log10(np.abs(response) + 1e-300)
        passed = db[w <= PASS_HZ]
        near = db[(w >= self.stop_hz) & (w <= NEAR_STOP_END_HZ)].max()
        return passed.max(), passed.min(), near, db[w >= NEAR_STOP_END_HZ * 1.02].max()

    def declaration(self, h):
        top, bottom, near, far = self.measure(h)
        half = h[: (self.taps + 1) // 2]
        values = "\n".join(f"    {t:.9e}f," for t in half)
        return f"""// {self.what}: pass to {PASS_HZ / 1000:g} kHz ({bottom:+.3f}..{top:+.3f} dB), {-near:.1f} dB from
// {self.stop_hz / 1000:g} kHz, {-far:.1f} dB from {NEAR_STOP_END_HZ * 1.02 / 1000:g} kHz. {self.taps} taps at {GRID} Hz with a gain of
// {self.gain}; these are the first half and the centre, the rest mirror them.
inline constexpr std::array<float, {len(half)}> {self.name}{{
{values}
}};
"""


CONVERSIONS = (
    Conversion("hostToFourTimesTaps", HOST_RATE, HOST_RATE - PASS_HZ, 2601, (10.0, 3000.0),
               f"From {HOST_RATE} Hz to four times the model rate"),
    Conversion("modelToHostTaps", SAMPLE_RATE, SAMPLE_RATE - PASS_HZ, 4601, (10.0, 10000.0),
               f"From the model rate to {HOST_RATE} Hz"),
)


def write_header():
    text = ("#pragma once\n\n#include <array>\n\n"
            "// Written by tools/model/hostrate.py.\n"
            "namespace grindle\n{\n"
            f"// The host rate these conversions are designed for.\ninline constexpr int straightHostRate = {HOST_RATE};\n\n"
            + "\n".join(c.declaration(c.design()) for c in CONVERSIONS)
            + "} // namespace grindle\n")
    header.write(HEADER, text, "hostrate")


if __name__ == "__main__":
    write_header()
    print(f"wrote {HEADER}")
