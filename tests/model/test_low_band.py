"""The below-150-Hz term: it sees bass error the pre-emphasised ESR hides,
ignores treble error, and stays bounded on silent excerpts."""

import unittest

import numpy as np
import torch

from tools.model import losses
from tools.model.circuit import SAMPLE_RATE

STEPS = 2048


def tone(freq, amplitude):
    return amplitude * np.sin(2 * np.pi * freq * np.arange(STEPS) / SAMPLE_RATE)


class LowBandTest(unittest.TestCase):
    def test_weighs_bass_error_not_treble_error(self):
        guitar = tone(82.0, 0.3) + tone(1000.0, 0.3)
        cases = [  # error, least and most ratio expected
            (0.1 * tone(60.0, 0.3), 5e-3, 2e-2),  # 10 % of the bass, i.e. 1 % of its energy
            (0.1 * tone(4000.0, 0.3), 0.0, 1e-6),
            (np.zeros(STEPS), 0.0, 0.0),
        ]
        ratios = []
        for error, low, high in cases:
            ratios.append(losses.low_band_ratio((guitar + error)[:, None], guitar[:, None]))
            self.assertTrue(low <= ratios[-1] <= high, (low, ratios[-1], high))
        # the pre-emphasised ESR sees the same bass error much less
        self.assertLess(losses.esr(guitar + cases[0][0], guitar), ratios[0] / 2)

    def test_a_silent_excerpt_does_not_swamp_the_batch(self):
        # A silent pair's small offset, beside a played excerpt with a small
        # bass error: a per-excerpt denominator would make it count 10^4
        # times over.
        played = tone(82.0, 0.3) + tone(1000.0, 0.3)
        target = np.stack([played, np.zeros(STEPS)], 1)
        prediction = target + np.stack([0.01 * tone(60.0, 0.3), np.full(STEPS, 1e-3)], 1)
        self.assertLess(losses.low_band_ratio(prediction, target), 1e-3)

    def test_torch_and_numpy_agree_and_give_a_gradient(self):
        rng = np.random.default_rng(1)
        target = rng.standard_normal((STEPS, 3)) * 0.1
        prediction = target + 0.01 * rng.standard_normal((STEPS, 3))
        p = torch.tensor(prediction, dtype=torch.float32, requires_grad=True)
        loss = losses.low_band(p, torch.tensor(target, dtype=torch.float32))
        loss.backward()
        self.assertAlmostEqual(loss.item(), losses.low_band_ratio(prediction, target),
                               delta=1e-3 * loss.item())
        self.assertGreater(float(p.grad.abs().sum()), 0.0)


if __name__ == "__main__":
    unittest.main()
