"""A stage whose input passes to its output beside the network, as the four-times drive stage's
+ input does: training and the held-out check both add it before the way down. A network that
outputs nothing then scores the passed signal alone, here an exact copy of the target."""

import tempfile
import unittest

import numpy as np
import torch

from tools.model import halfband, trainer
from tools.model.circuit import SAMPLE_RATE


class PassingInputTest(unittest.TestCase):
    def setUp(self):
        n = 6 * trainer.VAL_STRIDE
        t = np.arange(n) / SAMPLE_RATE
        audio = (0.3 * np.sin(2 * np.pi * 220.0 * t) + 0.1 * np.sin(2 * np.pi * 3100.0 * t)).astype(np.float32)
        heard = np.random.default_rng(2).standard_normal(halfband.RATIO * n).astype(np.float32)
        entry = (0.5, np.stack([heard, halfband.up(audio).astype(np.float32)], -1), halfband.delayed(audio))
        stage = trainer.Stage("passing", 4, (1.0, 1.0), (0.0, 0.0), [entry], [entry], window=trainer.DRAW,
                              ratio=halfband.RATIO, down=halfband.TorchDown(), warm_up=512, even_weight=0.0)
        self.workdir = tempfile.TemporaryDirectory()
        self.trainer = trainer.Trainer(stage, self.workdir.name, 1.0, 4, lambda _: None)
        with torch.no_grad():
            self.trainer.net.out.weight.zero_()
            self.trainer.net.out.bias.zero_()

    def tearDown(self):
        self.workdir.cleanup()

    def test_silent_network_scores_the_passed_signal(self):
        per, per_even, _ = self.trainer.validate()
        self.assertLess(max(per), 1e-6)
        self.assertLess(max(per_even), 1e-6)
        # One window per draw: its loss is taken before the step changes the network.
        self.assertLess(self.trainer._step(), 1e-5)
        with self.assertRaises(ValueError):
            self.trainer.draw()


if __name__ == "__main__":
    unittest.main()
