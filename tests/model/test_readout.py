"""The output-layer refit on a small random network, where the answer is known."""

import unittest

import numpy as np
import torch

from tools.model import fastgru, readout
from tools.model.networks import StageNetwork
from tools.model.trainer import WARM_UP, resting_states

HIDDEN = 6
LENGTH = WARM_UP + 512
BATCH = 8


def network(seed):
    torch.manual_seed(seed)
    return StageNetwork(HIDDEN, (10.0, 2.0), (0.0, -1.0))


def draws(teacher, seed, odd=False):
    """Inverted pairs of noise at random knob values, targets from teacher;
    with odd, only the part of its response that flips with the input."""
    rng = np.random.default_rng(seed)
    params = fastgru.Params(teacher)

    def draw():
        x = np.zeros((LENGTH, BATCH, 2), np.float32)
        noise = rng.normal(0.0, 0.1, (LENGTH, BATCH // 2)).astype(np.float32)
        x[:, 0::2, 0], x[:, 1::2, 0] = noise, -noise
        x[:, :, 1] = np.repeat(rng.random(BATCH // 2), 2)
        h0 = np.zeros((BATCH, HIDDEN), np.float32)
        y, _, _ = fastgru.forward(params, x, h0)
        if odd:
            y[:, 0::2] = 0.5 * (y[:, 0::2] - y[:, 1::2])
            y[:, 1::2] = -y[:, 0::2]
        return x, y, h0

    return draw


def readout_of(net):
    return np.concatenate([net.out.weight.detach().numpy()[0], net.out.bias.detach().numpy()])


def relative_error(net, draw):
    x, y, h0 = draw()
    out, _, _ = fastgru.forward(fastgru.Params(net), x, h0)
    return np.mean((out - y)[WARM_UP:] ** 2) / np.mean(y[WARM_UP:] ** 2)


def even_part(net, draw):
    x, _, h0 = draw()
    out, _, _ = fastgru.forward(fastgru.Params(net), x, h0)
    return np.mean((0.5 * (out[:, 0::2] + out[:, 1::2]))[WARM_UP:] ** 2)


def resting_output(net):
    rest = resting_states(fastgru.Params(net), readout.REST_VALUES.astype(np.float32))
    return rest @ readout_of(net)[:-1] + readout_of(net)[-1]


class RefitTest(unittest.TestCase):
    def setUp(self):
        self.teacher = network(1)
        self.student = network(1)
        with torch.no_grad():
            self.student.out.weight.mul_(-0.5)
            self.student.out.bias.add_(0.3)

    def test_fit_alone_recovers_the_readout_the_targets_came_from(self):
        self.assertGreater(relative_error(self.student, draws(self.teacher, 3)), 0.1)
        refitted = readout.refit(self.student, draws(self.teacher, 2), 4, even_weight=0.0, rest_cost=0.0)
        np.testing.assert_allclose(readout_of(refitted), readout_of(self.teacher), atol=1e-3)
        self.assertTrue(torch.equal(refitted.gru.weight_hh_l0, self.student.gru.weight_hh_l0))
        self.assertLess(relative_error(refitted, draws(self.teacher, 3)), 1e-6)

    def test_even_part_and_resting_output_are_pulled_to_zero(self):
        # The targets flip with the input, as both stages' do; the random
        # network neither does nor rests at zero: the refit trades some fit
        # for both.
        fit_only = readout.refit(self.student, draws(self.teacher, 2, odd=True), 4,
                                 even_weight=0.0, rest_cost=0.0)
        refitted = readout.refit(self.student, draws(self.teacher, 2, odd=True), 4)
        rest_before = np.max(np.abs(resting_output(fit_only)))
        self.assertGreater(rest_before, 1e-3)
        self.assertLess(np.max(np.abs(resting_output(refitted))), rest_before / 20)
        self.assertLess(even_part(refitted, draws(self.teacher, 3, odd=True)),
                        even_part(fit_only, draws(self.teacher, 3, odd=True)) / 10)
        self.assertLess(relative_error(refitted, draws(self.teacher, 3, odd=True)), 0.5)


if __name__ == "__main__":
    unittest.main()
