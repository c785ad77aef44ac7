"""Odd networks: exactly odd whatever their weights, through the blob, a
training step and the output refit; and the frequency-domain start that
describes such a network's small-signal response."""

import tempfile
import unittest

import numpy as np
import torch

from tools.model import linear_fit, readout
from tools.model.networks import StageNetwork
from tools.model.trainer import Stage, Trainer, WARM_UP

HIDDEN = 6
SCALE, OFFSET = (4.0, 2.0), (0.0, -1.0)
KNOBS = np.array([0.0, 0.3, 1.0], np.float32)


def network(seed, odd):
    torch.manual_seed(seed)
    net = StageNetwork(HIDDEN, SCALE, OFFSET, odd)
    with torch.no_grad():  # large enough for every path to matter
        for p in net.parameters():
            p.mul_(3.0)
    net.constrain()
    return net


def loud_noise(seed, length=2000):
    return np.random.default_rng(seed).normal(0.0, 0.5, (len(KNOBS), length)).astype(np.float32)


def odd_error(net, x):
    """Largest |f(x) + f(-x)| and largest resting output."""
    flipped = net.run(x, KNOBS) + net.run(-x, KNOBS)
    rest = net.run(np.zeros_like(x), KNOBS)
    return np.abs(flipped).max(), np.abs(rest).max()


def ramp_stage():
    """A linear stage that is easy to learn: the input scaled by the knob."""
    x = loud_noise(1, 30000)[0]
    val = [(c, x, c * x) for c in (0.2, 1.0)]
    return Stage("ramp", HIDDEN, SCALE, OFFSET, [x], val, target=lambda xs, c: c * xs,
                 window=256, odd=True)


class OddNetworkTest(unittest.TestCase):
    def test_exactly_odd_and_silent_through_the_blob(self):
        x = loud_noise(0)
        for seed in range(3):
            free, odd = network(seed, False), network(seed, True)
            self.assertGreater(odd_error(free, x)[0], 1e-2)
            loaded = StageNetwork.from_blob(odd.to_blob(), HIDDEN, SCALE, OFFSET, odd=True)
            for net in (odd, loaded):
                self.assertEqual(odd_error(net, x), (0.0, 0.0))

    def test_from_blob_keeps_every_weight_odd_symmetry_allows(self):
        free = network(4, False)
        projected = StageNetwork.from_blob(free.to_blob(), HIDDEN, SCALE, OFFSET, odd=True)
        kept = [(name, p.detach(), q.detach()) for (name, p), q in
                zip(free.named_parameters(), projected.parameters())]
        zeroed = sum(int((~torch.isclose(p, q)).sum()) for _, p, q in kept)
        H = HIDDEN
        # knob column of the candidate, audio column of the gates, the
        # gates' recurrent rows, candidate biases twice and the output bias
        self.assertEqual(zeroed, H + 2 * H + 2 * H * H + 2 * H + 1)
        for name, p, q in kept:
            self.assertTrue(torch.all(q[~torch.isclose(p, q)] == 0), name)

    def test_training_and_refit_keep_it_odd(self):
        with tempfile.TemporaryDirectory() as workdir:
            trainer = Trainer(ramp_stage(), workdir, 0.05, 4, lambda m: None)
            before = trainer.net.to_blob()
            trainer.run(validate_every=1.0)
            net = trainer.best_network()
            self.assertFalse(np.array_equal(before, net.to_blob()))
            refitted = readout.refit(net, trainer.draw, 2)
        x = loud_noise(2)
        for trained in (net, refitted):
            self.assertEqual(odd_error(trained, x), (0.0, 0.0))
        self.assertFalse(torch.equal(refitted.out.weight, net.out.weight))


class LinearFitTest(unittest.TestCase):
    def test_closed_form_response_is_the_networks(self):
        # A random odd system: a quiet sine through the network has the gain
        # and phase that the closed form gives it.
        torch.manual_seed(5)
        p = {name: torch.randn(*shape, dtype=torch.float64) * 0.5 for name, shape in
             [("w_in", (HIDDEN,)), ("w_r", (HIDDEN,)), ("w_z", (HIDDEN,)), ("b_r", (HIDDEN,)),
              ("b_z", (HIDDEN,)), ("w_hh", (HIDDEN, HIDDEN)), ("w_out", (HIDDEN,))]}
        p["b_z"] += 2.0
        cycles, length = 37, 4096
        w = np.array([2 * np.pi * cycles / length])
        knob = torch.tensor([KNOBS[1] * SCALE[1] + OFFSET[1]], dtype=torch.float64)
        delay = torch.tensor(np.exp(-1j * w))
        net = linear_fit._network(p, knob, delay, HIDDEN, SCALE, OFFSET)
        A, B, _ = linear_fit._system(p, knob)
        expected = (linear_fit._states(A, B, delay) @ p["w_out"].to(torch.complex128)).item() * SCALE[0]
        t = np.arange(4 * length)
        x = 1e-3 * np.cos(w[0] * t).astype(np.float32)
        y = net.run(x[None], KNOBS[1:2])[0, -length:]
        measured = 2 * np.mean(y * np.exp(-1j * w[0] * t[-length:])) / 1e-3
        self.assertAlmostEqual(abs(measured), abs(expected), delta=1e-3 * abs(expected))
        self.assertAlmostEqual(np.angle(measured / expected), 0.0, delta=1e-3)

    def test_weights_follow_each_inputs_spectrum(self):
        t = np.arange(1 << 16) / 44100.0
        tones = (1000.0, 5000.0)
        weight = linear_fit.weights([0.01 * np.sin(2 * np.pi * f * t) for f in tones])
        self.assertEqual(weight.shape, (2, len(linear_fit.FREQUENCIES)))
        for row, frequency in zip(weight, tones):
            near = np.argmin(np.abs(np.log(linear_fit.FREQUENCIES / frequency)))
            self.assertGreater(row[near], 100 * np.delete(row, near).max())
            self.assertAlmostEqual(row.min(), linear_fit.WEIGHT_FLOOR, delta=linear_fit.WEIGHT_FLOOR)

    def test_decay_follows_the_slowest_pole(self):
        # Two equal slow poles, as the fit drives them to its wall.
        A = torch.diag(torch.tensor([0.9999, 0.9999, 0.5], dtype=torch.float64))[None].requires_grad_()
        decay = linear_fit._decay(A)
        self.assertAlmostEqual(decay.item(), np.log(0.9999), delta=1e-5)
        decay.sum().backward()
        self.assertTrue(torch.isfinite(A.grad).all())
        self.assertGreater(A.grad[0, 0, 0].item(), 0.0)

    def test_fit_approaches_a_knob_dependent_filter(self):
        def lowpass(c, w):  # one pole from 0.5 at c = 0 to 0.95 at c = 1
            pole = 0.5 + 0.45 * c
            return (1 - pole) / (1 - pole * np.exp(-1j * w))

        weight = linear_fit.weights([np.random.default_rng(6).standard_normal(1 << 16)])
        net = linear_fit.fit(lowpass, HIDDEN, SCALE, OFFSET, weight, lambda m: None, steps=500,
                             refinements=5)
        self.assertEqual(odd_error(net, loud_noise(3))[0], 0.0)
        x = np.random.default_rng(4).normal(0.0, 0.3, 8000)
        for c in KNOBS:
            pole = 0.5 + 0.45 * c
            target = np.zeros_like(x)
            for i in range(1, len(x)):
                target[i] = pole * target[i - 1] + (1 - pole) * x[i]
            y = net.run(x[None].astype(np.float32), np.float32([c]))[0]
            error = np.mean((y - target)[WARM_UP:] ** 2) / np.mean(target[WARM_UP:] ** 2)
            # A few percent, where a wrong gain or delay would be 100 %.
            self.assertLess(error, 0.05, c)


if __name__ == "__main__":
    unittest.main()
