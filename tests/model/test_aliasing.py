"""Aliasing of loud high notes through the built plug-in, with either drive
stage: the inharmonic ratio of a few steady sines must not rise above what
the shipped networks give (plus a small margin), and the measure itself must
see what it should.

    test_aliasing.py [GRINDLE_RENDER]

Without the render tool only the measure is checked.
"""

import sys
import unittest

import numpy as np
import torch

from tools.model import aliasing, losses
from tools.model.report import RENDER_TEMPLATE

RENDER = sys.argv.pop(1) if len(sys.argv) > 1 else None
MARGIN_DB = 1.0
# (Gain, Tone) -> {(Hz, dBFS): inharmonic ratio of the shipped networks at
# 44100 and at 48000 Hz}. Lower them when better networks are shipped.
SHIPPED = {
    (1.0, 0.5): {(2503.0, -6.0): (-28.7, -28.6), (4001.0, -6.0): (-15.5, -15.1),
                 (4001.0, -20.0): (-20.1, -20.0)},
    (1.0, 1.0): {(4001.0, -6.0): (-25.4, -25.1)},
    (0.5, 0.5): {(4001.0, -6.0): (-15.9, -15.6)},
}
# The same for the four-times drive stage (grindle-render --stage four-times), whose band-limited
# conversion gives 48000 Hz what 44100 Hz has.
OVERSAMPLED = {
    (1.0, 0.5): {(2503.0, -6.0): (-51.0, -51.0), (4001.0, -6.0): (-45.0, -45.0),
                 (4001.0, -20.0): (-67.7, -67.6)},
    (1.0, 1.0): {(4001.0, -6.0): (-44.9, -44.9)},
    (0.5, 0.5): {(4001.0, -6.0): (-59.2, -59.2)},
}


class MeasureTest(unittest.TestCase):
    def test_counts_what_lies_between_the_harmonics(self):
        rate, f = 44100, 2503.0
        t = np.arange(int(aliasing.SINE_SECONDS * rate)) / rate
        harmonics = sum(np.sin(2 * np.pi * k * f * t) / k for k in (1, 3, 5, 7))
        cases = [  # what is added, expected dB (None: at the floor)
            (0.0, None),
            (0.01 * np.sin(2 * np.pi * 1548.0 * t), -40.0 - 10 * np.log10(1 + 1 / 9 + 1 / 25 + 1 / 49)),
            (0.01 * np.sin(2 * np.pi * 21000.0 * t), None),  # above 20 kHz: not counted
            (0.01 * np.sin(2 * np.pi * 5.0 * t), None),  # below 20 Hz: not counted
        ]
        for extra, expected in cases:
            got = aliasing.measure(harmonics + extra, [(f, 0.0)], rate)[0]
            if expected is None:
                self.assertLess(got, -120.0)
            else:
                self.assertAlmostEqual(got, expected, delta=0.1)


class SpuriousTermTest(unittest.TestCase):
    def test_weighs_what_lies_between_the_harmonics_only(self):
        rate, steps, f = 44100, 2048, 4001.0
        t = np.arange(steps) / rate
        target = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * 3 * f * t)
        cases = [  # error added to the target, least and most term expected
            (0.01 * np.sin(2 * np.pi * 88.0 * t), 3e-5, 2e-4),  # a folded harmonic
            (0.01 * np.sin(2 * np.pi * 3 * f * t), 0.0, 1e-9),  # a harmonic's level
        ]
        for error, low, high in cases:
            prediction = torch.tensor((target + error)[:, None], requires_grad=True)
            term = losses.spurious(prediction, torch.tensor(target[:, None]))
            self.assertTrue(low <= float(term) <= high, (low, float(term), high))
        term.backward()
        self.assertTrue(torch.isfinite(prediction.grad).all())


@unittest.skipUnless(RENDER, "needs the grindle-render binary")
class PluginTest(unittest.TestCase):
    def test_no_more_aliasing_than_the_shipped_networks(self):
        for drive_stage, template, table in (("default", RENDER_TEMPLATE, SHIPPED),
                                             ("oversampled", aliasing.oversampled(RENDER_TEMPLATE), OVERSAMPLED)):
            for (gain, tone), cells in table.items():
                tones = list(cells)
                for r, rate in enumerate(aliasing.HOST_RATES):
                    got = aliasing.plugin(RENDER, template, gain, tone, tones, rate)
                    for (cell, shipped), value in zip(cells.items(), got):
                        with self.subTest(drive_stage=drive_stage, gain=gain, tone=tone, sine=cell, rate=rate):
                            self.assertLessEqual(value, shipped[r] + MARGIN_DB)


if __name__ == "__main__":
    unittest.main()
