"""The input couplings the engine runs ahead of the four-times drive network:
the header holds the fit of the circuit, the filter it compiles follows the
circuit across the band."""

import unittest

import numpy as np
from scipy.signal import freqz

from tools.model import coupling
from tools.model.halfband import HIGH_RATE


def compiled_response(freqs):
    gain, parts, _ = coupling.compiled()
    out = np.full(len(freqs), gain, complex)
    for g, p in parts:
        out *= freqz([g, -g], [1.0, -p], worN=freqs, fs=HIGH_RATE)[1]
    return out


class CouplingTest(unittest.TestCase):
    def test_header_holds_the_fit_and_follows_the_circuit(self):
        gain, corners, worst = coupling.fit()
        self.assertLess(worst, 1e-3)
        compiled_gain, parts, _ = coupling.compiled()
        self.assertAlmostEqual(compiled_gain, gain, places=6)
        for (g, p), (fit_g, fit_p) in zip(parts, coupling.sections(corners)):
            self.assertAlmostEqual(g, fit_g, places=8)
            self.assertAlmostEqual(p, fit_p, places=8)
        # Corners near 11 and 25 Hz: the bass a wrong filter would get most wrong.
        freqs = np.geomspace(2.0, coupling.FIT_HZ, 200)
        error = np.abs(compiled_response(freqs) - coupling.analog(freqs, gain, corners))
        self.assertLess(error.max(), 1e-4)


if __name__ == "__main__":
    unittest.main()
