"""Trains one stage network with truncated back-propagation through time.

Runs for a wall-clock budget, checkpoints at every validation and resumes
from the checkpoint; whenever the held-out score (ESR plus the even-order
term) improves by a useful margin it hands the network to an export callback.
"""

import json
import os
import time

import numpy as np
import torch

from . import fastgru, losses
from .networks import StageNetwork

WARM_UP = 1024
WINDOW = 1024  # samples between updates, unless the stage sets its own
DRAW = 4 * WINDOW  # samples per excerpt after the warm-up
VAL_CHUNK = 22050
VAL_WARM_UP = 4410
VAL_STRIDE = 3 * VAL_CHUNK  # a third of the held-out audio keeps the check quick
EXPORT_MARGIN = 0.95  # export when the score improves by 5 %
PRE_ROLL = 22050  # history a computed target starts from: five times its slowest time constant
REST_PAIRS = 1  # silent pairs per batch: silence in must give silence out
REST_STEPS = 88200  # silence that takes a network to its resting state
END_SHARE = 0.25  # computed draws at the knob's ends exactly, where the response moves fastest
# The stage after the clipping one is AC-coupled: a share of its computed
# draws carry a constant offset that its target does not pass.
OFFSET_SHARE = 0.25
OFFSET_VOLTS = 0.01
# How much a pair's even-order part counts beside the ESR, in training and in
# choosing the network to keep.
EVEN_WEIGHT = 30.0


def resting_states(params, values):
    """Hidden state after REST_STEPS of silence, per conditioning value:
    where a network drifts long after the windows it trains on."""
    h = np.zeros((len(values), params.hidden), np.float32)
    x = np.zeros((REST_STEPS // 8, len(values), 2), np.float32)
    x[:, :, 1] = values
    for _ in range(8):
        _, h, _ = fastgru.forward(params, x, h)
    return h


def split_input(x):
    """A stage's input: the network's, and what is added to the network's output (two columns,
    (T, 2)), or the network's alone (T,), to which nothing is added."""
    x = np.asarray(x)
    return (x[..., 0], x[..., 1]) if x.ndim == 2 else (x, np.zeros_like(x))


class Stage:
    """What a network learns: per conditioning value, an input (see split_input) and a target;
    or, when the stage's response can be computed for any conditioning value,
    input sequences alone and target(x, c) computing the response from rest."""

    def __init__(self, name, hidden, input_scale, input_offset, train, val,
                 loss=losses.training_loss, target=None, window=WINDOW, odd=False, low_weight=0.0,
                 spurious_weight=0.0, refresh=None, initial=None, ratio=1, down=None, warm_up=WARM_UP,
                 even_weight=EVEN_WEIGHT):
        """low_weight: how much losses.low_band counts, in training and in
        choosing the network to keep; spurious_weight: how much
        losses.spurious counts in training; refresh: returns the train list,
        longer while renders arrive; initial(log): builds the network to start
        from, if not a random one. A network run at ratio times the rate of
        its targets takes inputs ratio times as long, and down (a
        halfband.TorchDown) brings its output to the targets' rate. warm_up:
        samples each excerpt runs from rest before its loss counts; even_weight:
        how much losses.even_order counts, in training and in choosing."""
        self.name, self.hidden, self.odd = name, hidden, odd
        self.low_weight, self.spurious_weight = low_weight, spurious_weight
        self.window, self.warm_up, self.even_weight = window, warm_up, even_weight
        self.ratio, self.down = ratio, down
        self.loss = loss
        self.input_scale, self.input_offset = input_scale, input_offset
        self.train = train  # list of (conditioning, x, y), or of x with target
        self.val = val
        self.target = target
        self.refresh, self.initial = refresh, initial

    def network(self):
        return StageNetwork(self.hidden, self.input_scale, self.input_offset, self.odd)


def _chunked(val, ratio=1):
    """Pieces of the held-out sequences for a quick batched check; each piece
    is scored after a warm-up on the audio before it. Inputs at ratio times
    the targets' rate."""
    xs, throughs, ys, owners = [], [], [], []
    for i, (c, x, y) in enumerate(val):
        x, through = split_input(x)
        for start in range(0, len(y) - VAL_CHUNK + 1, VAL_STRIDE):
            a = max(0, start - VAL_WARM_UP)
            seg = slice(ratio * a, ratio * (start + VAL_CHUNK))
            pad = ratio * (VAL_WARM_UP - (start - a))
            xs.append(np.stack([np.pad(x[seg], (pad, 0)), np.full(ratio * (VAL_WARM_UP + VAL_CHUNK), c)], -1))
            throughs.append(np.pad(through[seg], (pad, 0)))
            ys.append(y[start: start + VAL_CHUNK])
            owners.append(i)
    return (np.stack(xs, 1).astype(np.float32), np.stack(throughs, 1).astype(np.float32), np.stack(ys, 1),
            np.array(owners))


class Trainer:
    def __init__(self, stage, workdir, minutes, batch, log, export=None, seed=0, start=None,
                 learning_rates=(3e-3, 1e-4)):
        """start: a network to begin from when there is no checkpoint yet."""
        self.stage, self.minutes, self.batch, self.log = stage, minutes, batch, log
        self.learning_rates = learning_rates
        self.export = export
        self.dir = os.path.join(workdir, f"train_{stage.name}")
        os.makedirs(self.dir, exist_ok=True)
        self.checkpoint = os.path.join(self.dir, "checkpoint.pt")
        torch.manual_seed(seed)
        self.net = stage.network()
        if start is None and stage.initial and not os.path.exists(self.checkpoint):
            start = stage.initial(log)
        if start is not None:
            self.net.load_state_dict(start.state_dict())
        self.opt = torch.optim.Adam(self.net.parameters(), lr=learning_rates[0])
        self.rng = np.random.default_rng(seed)
        self.state = {"elapsed": 0.0, "draws": 0, "best": None, "exported": None,
                      "history": []}
        self.val_x, self.val_through, self.val_y, self.val_owner = _chunked(stage.val, stage.ratio)
        self.params = fastgru.Params(self.net)
        self.rest_values = np.sort([c for c, _, _ in stage.val]).astype(np.float32)
        self.rest_states = None
        if os.path.exists(self.checkpoint):
            saved = torch.load(self.checkpoint)
            self.net.load_state_dict(saved["net"])
            self.opt.load_state_dict(saved["opt"])
            self.rng.bit_generator.state = saved["rng"]
            self.state = saved["state"]
            log(f"{stage.name}: resumed at {self.state['elapsed'] / 60:.1f} min")
        elif start is not None:
            # Only a network that beats the one started from is worth exporting.
            per, per_even, per_low = self.validate()
            score = self.score(per, per_even, per_low)
            self.state.update(best=score, exported=score, per_setting=per)
            torch.save(self.net.state_dict(), os.path.join(self.dir, "best.pt"))
            self._save()  # a later run resumes rather than building the start again
            log(f"{stage.name}: starting from a network at worst {max(per) * 100:.3f} %, "
                f"even order {max(per_even) * 100:.4f} %, low band {max(per_low) * 100:.3f} %, "
                f"score {score * 100:.3f} %")

    def _lr(self):
        frac = min(1.0, self.state["elapsed"] / (60.0 * self.minutes))
        first, last = self.learning_rates
        return first * (last / first) ** frac

    def _setting_odds(self):
        """How often each conditioning value of the training renders is drawn:
        half evenly, half in proportion to the last held-out error there
        (interpolated between held-out settings), so that the settings the
        network gets worst get more of its attention."""
        values = sorted({c for c, _, _ in self.stage.train})
        even = np.full(len(values), 1.0 / len(values))
        errors = self.state.get("per_setting")
        if errors is None:
            return values, even
        held_out = [c for c, _, _ in self.stage.val]
        order = np.argsort(held_out)
        there = np.interp(values, np.asarray(held_out)[order], np.asarray(errors)[order])
        return values, 0.5 * even + 0.5 * there / there.sum()

    def _pick(self, values, odds, length):
        c = values[self.rng.choice(len(values), p=odds)]
        matching = [entry for entry in self.stage.train if entry[0] == c]
        _, xs, ys = matching[self.rng.integers(len(matching))]
        r = self.stage.ratio
        start = self.rng.integers(0, len(ys) - length)
        return c, xs[r * start: r * (start + length)], ys[start: start + length]

    def _continuous_value(self):
        """A conditioning value anywhere between the held-out ones: END_SHARE
        of the draws at the ends exactly, the rest half evenly, half near the
        held-out settings in proportion to their last error there."""
        held_out = np.sort([c for c, _, _ in self.stage.val])
        low, high = held_out[0], held_out[-1]
        errors = self.state.get("per_setting")
        u = self.rng.random()
        if u < END_SHARE:
            return float(self.rng.choice([low, high]))
        if errors is None or u < 0.5 + 0.5 * END_SHARE:
            return float(self.rng.uniform(low, high))
        order = np.argsort([c for c, _, _ in self.stage.val])
        weights = np.asarray(errors)[order]
        i = self.rng.choice(len(held_out), p=weights / weights.sum())
        half = 0.5 * (high - low) / max(1, len(held_out) - 1)
        return float(np.clip(held_out[i] + self.rng.uniform(-half, half), low, high))

    def _compute(self, length):
        """An excerpt of a training input with its target at a fresh
        conditioning value, the target computed from rest well before it."""
        lengths = np.array([len(xs) for xs in self.stage.train], np.float64)
        xs = self.stage.train[self.rng.choice(len(lengths), p=lengths / lengths.sum())]
        start = self.rng.integers(0, len(xs) - length)
        first = max(0, start - PRE_ROLL)
        c = self._continuous_value()
        xs = xs[first: start + length]
        if self.rng.random() < OFFSET_SHARE:
            xs = xs + np.float32(self.rng.uniform(-OFFSET_VOLTS, OFFSET_VOLTS))
        return c, xs[start - first:], self.stage.target(xs, c)[start - first:]

    def draw(self):
        """draw_passing's inputs, targets and first states, for a stage that adds nothing to its
        network's output (readout.refit's form)."""
        x, y, h0, through = self.draw_passing()
        if through.any():
            raise ValueError(f"{self.stage.name}: its input passes to its output; use draw_passing")
        return x, y, h0

    def draw_passing(self):
        """Inputs, targets, first states and what is added to the network's output (see
        split_input). Every example comes with its inverted twin: both stages are
        odd-symmetric circuits, and the pairs keep even harmonics and offsets
        out of the fit. A silent pair teaches that silence stays silent: one
        from rest, one from the state that long silence leads to."""
        length = self.stage.warm_up + DRAW
        x = np.zeros((self.stage.ratio * length, self.batch, 2), np.float32)
        through = np.zeros((self.stage.ratio * length, self.batch), np.float32)
        y = np.zeros((length, self.batch), np.float32)
        h0 = np.zeros((self.batch, self.stage.hidden), np.float32)
        if self.rest_states is None:
            self.rest_states = resting_states(self.params, self.rest_values)
        values, odds = self._setting_odds() if self.stage.target is None else (None, None)
        for b in range(0, self.batch - 1, 2):
            if b < 2 * REST_PAIRS:
                i = self.rng.integers(len(self.rest_values))
                c, xs, ys = self.rest_values[i], 0.0, 0.0
                h0[b + 1] = self.rest_states[i]
            elif values is None:
                c, xs, ys = self._compute(length)
            else:
                c, xs, ys = self._pick(values, odds, length)
            xs, passed = split_input(xs)
            x[:, b, 0], x[:, b + 1, 0] = xs, -xs
            through[:, b], through[:, b + 1] = passed, -passed
            y[:, b], y[:, b + 1] = ys, -np.asarray(ys)
            x[:, b: b + 2, 1] = c
        return x, y, h0, through

    def _step(self):
        x, y, h, through = self.draw_passing()
        r, down = self.stage.ratio, self.stage.down
        warm_up, window = self.stage.warm_up, self.stage.window
        before, h, _ = fastgru.forward(self.params, x[: r * warm_up], h)
        before = before + through[: r * warm_up]
        total = 0.0
        for w in range(DRAW // window):
            seg = slice(warm_up + w * window, warm_up + (w + 1) * window)
            out, h, tape = fastgru.forward(self.params, x[r * seg.start: r * seg.stop], h, keep=True)
            output = torch.from_numpy(out).requires_grad_()
            prediction = output + torch.from_numpy(through[r * seg.start: r * seg.stop])
            if down:
                before_window = torch.from_numpy(before[-down.history:])
                before = prediction.detach().numpy()
                prediction = down(torch.cat([before_window, prediction]))
            target = torch.from_numpy(y[seg])
            loss = self.stage.loss(prediction, target) + self.stage.even_weight * losses.even_order(prediction, target)
            if self.stage.low_weight:
                loss = loss + self.stage.low_weight * losses.low_band(prediction, target)
            if self.stage.spurious_weight:
                loss = loss + self.stage.spurious_weight * losses.spurious(prediction, target)
            loss.backward()
            grads = fastgru.backward(self.params, tape, output.grad.numpy())
            g, n = self.net.gru, self.net.out
            for tensor, key in [(g.weight_ih_l0, "w_ih"), (g.weight_hh_l0, "w_hh"),
                                (g.bias_ih_l0, "b_ih"), (g.bias_hh_l0, "b_hh"),
                                (n.weight, "w_out"), (n.bias, "b_out")]:
                tensor.grad = torch.from_numpy(grads[key].reshape(tensor.shape).copy())
            self.net.constrain()
            torch.nn.utils.clip_grad_norm_(self.net.parameters(), 1.0)
            for group in self.opt.param_groups:
                group["lr"] = self._lr()
            self.opt.step()
            self.net.constrain()
            total += loss.item()
        self.state["draws"] += 1
        return total / (DRAW // window)

    def validate(self):
        """Per held-out setting: the ESR, the even-order ratio of
        losses.even_order, from each piece and its inverted twin, and the
        losses.low_band ratio of its pieces together."""
        h = np.zeros((self.val_x.shape[1], self.stage.hidden), np.float32)
        out, _, _ = fastgru.forward(self.params, self.val_x, h)
        inverted, _, _ = fastgru.forward(self.params, self.val_x * np.float32([-1, 1]), h)
        out, inverted = out + self.val_through, inverted - self.val_through
        if self.stage.down:
            out, inverted = self._down(out), self._down(inverted)
        out, even = out[VAL_WARM_UP:], 0.5 * (out + inverted)[VAL_WARM_UP:]
        per, per_even, per_low = [], [], []
        for i in range(len(self.stage.val)):
            cols = self.val_owner == i
            target = self.val_y[:, cols]
            per.append(losses.esr(out[:, cols].T.reshape(-1), target.T.reshape(-1)))
            per_even.append(losses.even_ratio(even[:, cols], target))
            per_low.append(losses.low_band_ratio(out[:, cols], target))
        return per, per_even, per_low

    def _down(self, y):
        """Output at ratio times the rate brought to the targets', from silence."""
        down = self.stage.down
        with torch.no_grad():
            y = torch.from_numpy(np.pad(y, ((down.history, 0), (0, 0))))
            return down(y).numpy()

    def score(self, per, per_even, per_low):
        return max(e + self.stage.even_weight * v + self.stage.low_weight * w
                   for e, v, w in zip(per, per_even, per_low))

    def _save(self):
        tmp = self.checkpoint + ".tmp"
        torch.save({"net": self.net.state_dict(), "opt": self.opt.state_dict(),
                    "rng": self.rng.bit_generator.state, "state": self.state}, tmp)
        os.replace(tmp, self.checkpoint)

    def run(self, validate_every=150.0):
        budget = 60.0 * self.minutes
        recent = []
        while self.state["elapsed"] < budget:
            t0 = time.time()
            since = 0.0
            while since < validate_every and self.state["elapsed"] + since < budget:
                recent.append(self._step())
                since = time.time() - t0
            if self.stage.refresh:
                fresh = self.stage.refresh()
                if len(fresh) != len(self.stage.train):
                    self.stage.train = fresh
                    self.log(f"{self.stage.name}: training on {len(fresh)} renders")
            per, per_even, per_low = self.validate()
            self.rest_states = resting_states(self.params, self.rest_values)
            self.state["elapsed"] += time.time() - t0
            self.state["per_setting"] = per
            worst, mean, score = max(per), float(np.mean(per)), self.score(per, per_even, per_low)
            self.state["history"].append(
                {"minutes": self.state["elapsed"] / 60, "train": float(np.mean(recent)),
                 "val_mean": mean, "val_max": worst, "val_even_max": max(per_even),
                 "val_low_max": max(per_low), "score": score})
            recent = []
            self.log(f"{self.stage.name}: {self.state['elapsed'] / 60:5.1f} min, "
                     f"{self.state['draws']} draws, train {self.state['history'][-1]['train'] * 100:.3f} %, "
                     f"held-out mean {mean * 100:.3f} %, worst {worst * 100:.3f} %, "
                     f"even order {max(per_even) * 100:.4f} %, low band {max(per_low) * 100:.3f} %, "
                     f"score {score * 100:.3f} %, lr {self._lr():.1e}")
            if self.state["best"] is None or score < self.state["best"]:
                self.state["best"] = score
                torch.save(self.net.state_dict(), os.path.join(self.dir, "best.pt"))
                exported = self.state["exported"]
                if self.export and (exported is None or score < EXPORT_MARGIN * exported):
                    self.export(self.net, per)
                    self.state["exported"] = score
            self._save()
            with open(os.path.join(self.dir, "history.json"), "w") as f:
                json.dump(self.state["history"], f, indent=1)
        return self.best_network()

    def best_network(self):
        net = self.stage.network()
        net.load_state_dict(torch.load(os.path.join(self.dir, "best.pt")))
        return net
