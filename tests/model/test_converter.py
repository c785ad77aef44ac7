"""The ideal converters the references are heard through: converter_response,
the target the four-times tone network is fitted to at the band's top, is the
gain that going up and back down gives a steady sine, where it falls from
one at 20 kHz to nothing at Nyquist."""

import unittest

import numpy as np

from tools.model import bandlimit
from tools.model.circuit import SAMPLE_RATE


class ConverterTest(unittest.TestCase):
    def test_response_is_the_round_trips_gain(self):
        n = 1 << 15
        t = np.arange(n) / SAMPLE_RATE
        for hz in (5000.0, 20300.0, 20800.0, 21300.0):
            y = bandlimit.down(bandlimit.up(np.sin(2 * np.pi * hz * t)))[n // 4: 3 * n // 4]
            basis = np.stack([np.sin(2 * np.pi * hz * t), np.cos(2 * np.pi * hz * t)], -1)[n // 4: 3 * n // 4]
            amplitude = np.hypot(*np.linalg.lstsq(basis, y, rcond=None)[0])
            expected = bandlimit.converter_response(2 * np.pi * hz / SAMPLE_RATE)
            self.assertAlmostEqual(amplitude, expected, delta=1e-3 + 1e-2 * expected, msg=hz)


if __name__ == "__main__":
    unittest.main()
