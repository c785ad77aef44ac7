"""An odd network of a linear stage, fitted over frequency.

An odd network's gates see only the knob, so for small signals it is a linear
system whose poles and gains move with the knob, and its frequency response
follows from its weights in closed form. Fitted to the stage's exact response
over frequency and knob, in minutes, it comes closer than hours of training
in the time domain from a random start; by default it is kept as fitted.
Each training input weighs the frequencies as its spectrum and the
pre-emphasis make them weigh in its time-domain ESR, and the worst input at
the worst knob value counts as much as the mean: one spectrum averaged over
all inputs left the error at the knob's ends twice as large on held-out
audio as over frequency.
"""

import numpy as np
import torch
from scipy.signal import welch

from .circuit import SAMPLE_RATE
from .losses import PRE_EMPHASIS
from .networks import StageNetwork

FREQUENCIES = np.concatenate([np.geomspace(0.5, 20.0, 20, endpoint=False),
                              np.geomspace(20.0, 20000.0, 160)])
# Below the inputs' spectrum, every frequency still counts this much of the
# mean, and below SUBAUDIO far more: the stage blocks DC, and so must the
# network, or the clipping stage's offsets and rectified part pass through
# (at a floor of 1e-3 they passed at -8 dB, still 1.2 mV half a second
# after a loud note), though the ESR weighs them at nothing.
WEIGHT_FLOOR = 1e-3
SUBAUDIO, SUBAUDIO_FLOOR = 20.0, 0.1
# The knob's ends, where the response moves fastest, get a finer grid.
KNOB = np.unique(np.concatenate([np.linspace(0.0, 1.0, 21), np.linspace(0.0, 0.1, 11),
                                 np.linspace(0.9, 1.0, 11)]))
STEPS = 6000
REFINEMENTS = 80  # L-BFGS rounds
LBFGS_ITERATIONS = 50
FIRST_RATE, LAST_RATE = 1e-2, 1e-4
WORST_SHARE, SOFTNESS = 1.0, 0.003  # a smooth maximum over knob and input joins the mean
POLE_LIMIT = 0.9999  # the stage's slowest pole sits at 0.99978
POLE_COST = 1e6
PEAK_INPUT = 1.5  # volts: the loudest the stage is trained on
PEAK_ARGUMENT = 0.1  # where tanh is within 0.3 % of linear


def _system(p, knob):
    """Per knob value: h[t+1] = A h[t] + B u[t] for the scaled audio u."""
    r = torch.sigmoid(p["w_r"] * knob[:, None] + p["b_r"])
    z = torch.sigmoid(p["w_z"] * knob[:, None] + p["b_z"])
    A = torch.diag_embed(z) + ((1 - z) * r)[:, :, None] * p["w_hh"]
    return A, (1 - z) * p["w_in"], r


def _decay(A, doublings=17):
    """Per knob value: how fast the powers of A shrink, as a log per step,
    from the norm of A to the 2^doublings by repeated squaring (normalised
    on the way, so that nothing underflows). Close to the log of the slowest
    pole's magnitude, and smooth where that is not: the largest magnitude
    among the eigenvalues jumps between poles and has no derivative where
    two slow poles merge. With it as the wall, L-BFGS stalled within 30
    rounds with the held-out worst at 0.74 %; with this one, 0.31 %."""
    power, log_norm = A, torch.zeros(A.shape[0], dtype=A.dtype)
    for _ in range(doublings):
        power = power @ power
        size = torch.linalg.matrix_norm(power)
        power = power / size[:, None, None]
        log_norm = 2 * log_norm + torch.log(size)
    return log_norm / 2 ** doublings


def _states(A, B, delay):
    """States per unit input (knob, frequency, unit): h[t+1] over u[t]."""
    eye = torch.eye(A.shape[-1], dtype=torch.complex128)
    M = eye - A[:, None].to(torch.complex128) * delay[None, :, None, None]
    rhs = B[:, None, :, None].to(torch.complex128).expand(-1, len(delay), -1, -1)
    return torch.linalg.solve(M, rhs)[..., 0]


def weights(signals, frequencies=FREQUENCIES):
    """Per signal and point of frequencies: the signal's power in the band the
    point stands for on its log grid, times the pre-emphasis there."""
    edges = np.sqrt(frequencies[1:] * frequencies[:-1])
    edges = np.concatenate([[0.0], edges, [SAMPLE_RATE / 2]])
    w = 2 * np.pi * frequencies / SAMPLE_RATE
    emphasis = np.abs(1 - PRE_EMPHASIS * np.exp(-1j * w)) ** 2
    floor = np.where(frequencies < SUBAUDIO, SUBAUDIO_FLOOR, WEIGHT_FLOOR)
    rows = []
    for x in signals:
        f, p = welch(np.asarray(x, np.float64), SAMPLE_RATE, nperseg=1 << 15)
        weight = np.diff(np.interp(edges, f, np.cumsum(p) * (f[1] - f[0]))) * emphasis
        rows.append(weight / weight.mean() + floor)
    return np.array(rows)


def fit(response, hidden, input_scale, input_offset, weight, log, steps=STEPS,
        refinements=REFINEMENTS, seed=0, frequencies=FREQUENCIES):
    """An odd StageNetwork whose small-signal response approximates
    response(c, w), the stage's complex gain at conditioning c and angular
    frequencies w (radians per sample, those of frequencies); weight (per input, per frequency,
    from weights) is how much each frequency counts in that input's ESR.
    Adam finds the basin from a random start; L-BFGS then closes in, many
    times faster than Adam does there."""
    generator = torch.Generator().manual_seed(seed)
    w = 2 * np.pi * frequencies / SAMPLE_RATE
    target = torch.tensor(np.stack([response(c, w) for c in KNOB])) / input_scale[0]
    weight = torch.tensor(weight)
    energy = target.abs() ** 2 @ weight.T  # knob x signal
    knob = torch.tensor(KNOB * input_scale[1] + input_offset[1])
    delay = torch.tensor(np.exp(-1j * w))
    bound = 1.0 / np.sqrt(hidden)
    shapes = {"w_in": (hidden,), "w_r": (hidden,), "w_z": (hidden,), "b_r": (hidden,),
              "b_z": (hidden,), "w_hh": (hidden, hidden), "w_out": (hidden,)}
    p = {name: (torch.rand(*shape, generator=generator, dtype=torch.float64) * 2 - 1) * bound
         for name, shape in shapes.items()}
    p["b_z"] += 3.0  # slow states to begin with: the stage's poles are slow
    for v in p.values():
        v.requires_grad_()

    def objective():
        A, B, _ = _system(p, knob)
        y = _states(A, B, delay) @ p["w_out"].to(torch.complex128)
        esr = ((y - target).abs() ** 2 @ weight.T / energy).flatten()
        # squared, so that L-BFGS's line search sees a smooth wall
        loss = (esr.mean() + WORST_SHARE * SOFTNESS * torch.logsumexp(esr / SOFTNESS, 0)
                + POLE_COST * (torch.relu(_decay(A) - np.log(POLE_LIMIT)) ** 2).sum())
        return loss, esr, A

    def report(stage, esr, A):
        with torch.no_grad():
            pole = torch.linalg.eigvals(A).abs().max()
        log(f"linear fit: {stage}, weighted ESR over frequency mean {esr.mean().item() * 100:.3f} %, "
            f"worst {esr.max().item() * 100:.3f} %, slowest pole {pole.item():.6f}")

    adam = torch.optim.Adam(p.values(), lr=FIRST_RATE)
    for step in range(steps):
        for group in adam.param_groups:
            group["lr"] = FIRST_RATE * (LAST_RATE / FIRST_RATE) ** (step / steps)
        loss, esr, A = objective()
        adam.zero_grad()
        loss.backward()
        adam.step()
        if step % 1000 == 0:
            report(f"Adam step {step}", esr, A)
    lbfgs = torch.optim.LBFGS(p.values(), max_iter=LBFGS_ITERATIONS, history_size=LBFGS_ITERATIONS,
                              line_search_fn="strong_wolfe")

    def closure():
        lbfgs.zero_grad()
        loss = objective()[0]
        loss.backward()
        return loss

    for i in range(refinements):
        lbfgs.step(closure)
        if i % 10 == 9 or i == refinements - 1:
            report(f"L-BFGS round {i + 1}", *objective()[1:])
    return _network({k: v.detach() for k, v in p.items()}, knob, delay, hidden, input_scale, input_offset)


def _network(p, knob, delay, hidden, input_scale, input_offset):
    """The fitted system as a network, each state scaled so that the loudest
    input keeps its tanh argument near the linear range: scaling a state and
    the weights around it leaves the response unchanged."""
    with torch.no_grad():
        A, B, r = _system(p, knob)
        h = _states(A, B, delay)
        argument = p["w_in"] + (r[:, None, :] * (delay[None, :, None] * h @ p["w_hh"].T.to(torch.complex128)))
        peak = argument.abs().amax(dim=(0, 1)) * input_scale[0] * PEAK_INPUT
        d = PEAK_ARGUMENT / peak
        net = StageNetwork(hidden, input_scale, input_offset, odd=True)
        g, H = net.gru, hidden
        g.weight_ih_l0.zero_()
        g.weight_hh_l0.zero_()
        g.bias_ih_l0.zero_()
        g.bias_hh_l0.zero_()
        g.weight_ih_l0[:H, 1] = p["w_r"].float()
        g.weight_ih_l0[H: 2 * H, 1] = p["w_z"].float()
        g.bias_ih_l0[:H] = p["b_r"].float()
        g.bias_ih_l0[H: 2 * H] = p["b_z"].float()
        g.weight_ih_l0[2 * H:, 0] = (d * p["w_in"]).float()
        g.weight_hh_l0[2 * H:] = (d[:, None] * p["w_hh"] / d[None, :]).float()
        net.out.weight[0] = (p["w_out"] / d).float()
        net.out.bias.zero_()
    return net
