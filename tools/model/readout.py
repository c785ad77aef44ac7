"""Refits a trained network's output layer by least squares.

The output is linear in the hidden state, and the hidden state does not
depend on the output layer: given the states a network goes through on
training draws, the output weights that minimise the training terms are the
solution of a small linear system. Solved exactly, terms that gradient
descent weighs too lightly hold firmly: the resting output along the whole
knob, and the part of polarity-inverted pairs that keeps its sign. An odd
network's output keeps no bias, so that it stays odd.
"""

import copy

import numpy as np
import torch

from . import fastgru
from .losses import emphasise
from .trainer import EVEN_WEIGHT, WARM_UP, resting_states

REST_VALUES = np.linspace(0.0, 1.0, 41)
# A resting output this large at every knob value costs as much as 0.1 % of
# ESR on every excerpt: well below the 0.1 mV that counts as silence, and
# dearer than the fit it takes.
REST_TOLERANCE = 2e-5
REST_COST = 1e-3
FLOOR = 1e-5  # as the balanced training loss: quiet excerpts do not dominate
# Pulls the weights toward the trained ones in directions the draws barely
# excite, relative to the system's mean diagonal.
RIDGE = 1e-6


def _features(hs, bias):
    """(T, B, H) hidden states -> (T, B, H + 1) with the bias input, if any."""
    if not bias:
        return hs
    return np.concatenate([hs, np.ones(hs.shape[:2] + (1,))], axis=-1)


class NormalEquations:
    def __init__(self, size):
        self.a = np.zeros((size, size))
        self.b = np.zeros(size)

    def add(self, rows, targets, weights):
        """rows (N, P), targets (N,), weights (N,): adds sum w (row.theta - target)^2."""
        wr = rows * weights[:, None]
        self.a += wr.T @ rows
        self.b += wr.T @ targets

    def solve(self, prior):
        ridge = RIDGE * np.trace(self.a) / len(self.b)
        return np.linalg.solve(self.a + ridge * np.eye(len(self.b)), self.b + ridge * prior)


def add_draw(equations, params, x, y, h0, even_weight=EVEN_WEIGHT, bias=True):
    """The training terms of one draw: per excerpt its pre-emphasised error
    and its mean error, each over its own energy; per inverted pair its even
    part, pre-emphasised and as a mean, over the draw's energy. The excerpts'
    terms are summed where the training loss averages them, so the even part
    counts batch times over, as it does there."""
    _, _, tape = fastgru.forward(params, x, h0, keep=True)
    phi = _features(tape[1][1 + WARM_UP:].astype(np.float64), bias)
    t = y[WARM_UP:].astype(np.float64)
    e_phi, e_t = emphasise(phi), emphasise(t)
    steps, batch, size = e_phi.shape
    weights = 1.0 / ((e_t * e_t).mean(0) + FLOOR) / steps
    equations.add(e_phi.transpose(1, 0, 2).reshape(-1, size), e_t.T.reshape(-1),
                  np.repeat(weights, steps))
    means = 1.0 / ((t * t).mean(0) + FLOOR)
    equations.add(phi.mean(0), t.mean(0), means)
    even = 0.5 * (phi[:, 0::2] + phi[:, 1::2])
    e_even = emphasise(even)
    pairs = even.shape[1]
    scale = even_weight * batch / ((e_t[:, 0::2] ** 2).sum() + 1e-10)
    equations.add(e_even.reshape(-1, size), np.zeros(e_even.shape[0] * pairs),
                  np.full(e_even.shape[0] * pairs, scale))
    mean_scale = even_weight * batch / ((t[:, 0::2] ** 2).mean(0).sum() + 1e-10)
    equations.add(even.mean(0), np.zeros(pairs), np.full(pairs, mean_scale))
    return batch


def refit(net, draw, draws, even_weight=EVEN_WEIGHT, rest_cost=REST_COST):
    """A copy of net with its output layer refitted on draws of draw()
    (Trainer.draw's form: inputs, targets, first states)."""
    params = fastgru.Params(net)
    bias = not net.odd
    equations = NormalEquations(net.hidden + bias)
    excerpts = sum(add_draw(equations, params, *draw(), even_weight, bias) for _ in range(draws))
    rest = _features(resting_states(params, REST_VALUES.astype(np.float32))[None].astype(np.float64), bias)[0]
    weight = rest_cost * excerpts / (len(REST_VALUES) * REST_TOLERANCE ** 2)
    equations.add(rest, np.zeros(len(rest)), np.full(len(rest), weight))
    prior = np.concatenate([params.w_out, params.b_out[:bias]]).astype(np.float64)
    theta = equations.solve(prior)
    refitted = copy.deepcopy(net)
    with torch.no_grad():
        refitted.out.weight.copy_(torch.from_numpy(theta[None, :net.hidden].astype(np.float32)))
        refitted.out.bias.fill_(float(theta[-1]) if bias else 0.0)
    return refitted
