"""The straight conversions at 48000 Hz that the engine compiles in: the
header holds the design, and each passes its band flat and holds both parts
of its stop band down."""

import re
import unittest

import numpy as np
from scipy.signal import freqz

from tools.model import hostrate


def header_taps(name):
    with open(hostrate.HEADER) as f:
        block = re.search(rf"{name}\{{(.*?)\}};", f.read(), re.S).group(1)
    half = np.array([float(v) for v in re.findall(r"(-?\d\.\d+e[+-]\d+)f", block)])
    return np.concatenate([half, half[-2::-1]])


class HostRateTest(unittest.TestCase):
    def test_header_holds_the_design_and_it_holds_its_bands(self):
        # (pass-band ripple, near and far stop band) in dB that each must keep.
        bounds = {"hostToFourTimesTaps": (0.02, -82.0, -125.0), "modelToHostTaps": (0.01, -92.0, -105.0)}
        for conversion in hostrate.CONVERSIONS:
            h = header_taps(conversion.name)
            self.assertEqual(len(h), conversion.taps, conversion.name)
            np.testing.assert_allclose(h, conversion.design(), rtol=1e-6, atol=1e-12, err_msg=conversion.name)
            np.testing.assert_array_equal(h, h[::-1])
            self.assertAlmostEqual(h.sum() / conversion.gain, 1.0, places=5)
            top, bottom, near, far = conversion.measure(h)
            ripple, near_bound, far_bound = bounds[conversion.name]
            self.assertLess(max(top, -bottom), ripple, conversion.name)
            self.assertLess(near, near_bound, conversion.name)
            self.assertLess(far, far_bound, conversion.name)


if __name__ == "__main__":
    unittest.main()
