"""The ground leg the four-times drive network hears through: the header holds
the circuit's corner, and at low Gain, where the op-amp keeps its - input at
its + input, the circuit's leg current follows the filter it compiles."""

import unittest

import numpy as np
from scipy.signal import freqz

from tools.model import circuit, coupling, ground_leg, spice
from tools.model.halfband import HIGH_RATE

# Above this the op-amp's finite speed shows even at Gain 0; that part is the network's to learn.
CHECKED_HZ = 2000.0


class GroundLegTest(unittest.TestCase):
    def test_header_holds_the_corner_and_follows_the_circuit(self):
        (g, p), = coupling.sections([ground_leg.corner()])
        compiled_g, compiled_p = ground_leg.compiled()
        self.assertAlmostEqual(compiled_g, g, places=8)
        self.assertAlmostEqual(compiled_p, p, places=8)

        def response(probe):
            return spice.ac_response(lambda source: circuit.clipping_netlist(source, 0.0), "src", probe)

        freqs, plus = response("v(p1)-v(vb)")
        _, across = response("v(n1)-v(g1)")
        band = (freqs > 10.0) & (freqs < CHECKED_HZ)
        leg = freqz([compiled_g, -compiled_g], [1.0, -compiled_p], worN=freqs[band], fs=HIGH_RATE)[1]
        error = np.abs(across[band] / plus[band] - leg)
        self.assertLess(error.max(), 0.01, error.max())


if __name__ == "__main__":
    unittest.main()
