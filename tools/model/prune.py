#!/usr/bin/python3
"""A smaller four-times drive network cut from a trained one, to start training from.

    /usr/bin/python3 -m tools.model.prune BLOB HIDDEN UNITS OUT [--workdir W]

Keeps the UNITS units whose activity on the held-out corpus (through the
input couplings, at Gains 0, 0.5 and 1) reaches the output and the other
units most; each dropped unit is held at its mean, which folds into the
biases. Training from the cut network (`oversampled --stage train --hidden
UNITS --start OUT`) recovers in minutes what a random start takes an hour
to reach.
"""

import argparse
import os

import numpy as np
import torch

from . import blob, halfband, oversampled, stages
from .networks import StageNetwork

# The first seconds of the held-out corpus are enough to rank the units.
SECONDS = 6


def activity(net, x):
    """The hidden states over x at each held-out Gain, stacked: (steps, units)."""
    states = []
    with torch.no_grad():
        for g in oversampled.VAL_GAINS:
            inputs = torch.stack([torch.from_numpy(x), torch.full((len(x),), g)], -1)[None]
            h, _ = net.gru(inputs * net.scale + net.offset)
            states.append(h[0].numpy())
    return np.concatenate(states)


def prune(net, h, units):
    hidden = net.hidden
    mean, spread = h.mean(0), h.std(0)
    g = net.gru
    w_ih, w_hh = g.weight_ih_l0.detach().numpy(), g.weight_hh_l0.detach().numpy()
    b_ih, b_hh = g.bias_ih_l0.detach().numpy(), g.bias_hh_l0.detach().numpy()
    w_out = net.out.weight.detach().numpy()[0]
    reach = np.abs(w_out) / np.abs(w_out).max() + np.linalg.norm(w_hh, axis=0) / np.linalg.norm(w_hh, axis=0).max()
    keep = np.sort(np.argsort(-spread * reach)[:units])
    drop = np.setdiff1d(np.arange(hidden), keep)
    rows = np.concatenate([keep + k * hidden for k in range(3)])
    small = StageNetwork(units, stages.DRIVE.input_scale, (0.0, -1.0))
    with torch.no_grad():
        small.gru.weight_ih_l0.copy_(torch.from_numpy(w_ih[rows]))
        small.gru.weight_hh_l0.copy_(torch.from_numpy(w_hh[np.ix_(rows, keep)]))
        small.gru.bias_ih_l0.copy_(torch.from_numpy(b_ih[rows]))
        # The candidate's recurrent term is scaled by the reset gate, and so is b_hh's part of it.
        small.gru.bias_hh_l0.copy_(torch.from_numpy((b_hh + w_hh[:, drop] @ mean[drop])[rows]))
        small.out.weight.copy_(torch.from_numpy(w_out[keep][None].copy()))
        small.out.bias.copy_(net.out.bias + float(w_out[drop] @ mean[drop]))
    return small


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("blob")
    parser.add_argument("hidden", type=int)
    parser.add_argument("units", type=int)
    parser.add_argument("out")
    parser.add_argument("--workdir", default=os.path.join(oversampled.HERE, "work"))
    args = parser.parse_args()
    if not 0 < args.units < args.hidden:
        raise SystemExit(f"prune: UNITS must lie between 0 and {args.hidden}")
    torch.set_num_threads(1)
    net = StageNetwork.from_blob(blob.read(args.blob, args.hidden), args.hidden, stages.DRIVE.input_scale,
                                 (0.0, -1.0))
    x = oversampled.stage_input(oversampled.store(args.workdir).corpus("val")[0])[:, 0]
    small = prune(net, activity(net, x[: halfband.HIGH_RATE * SECONDS]), args.units)
    small.to_blob().tofile(args.out)
    print(f"prune: {args.units} of {args.hidden} units written to {args.out}")


if __name__ == "__main__":
    main()
