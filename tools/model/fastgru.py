"""Forward and backward pass of the GRU written out in NumPy.

PyTorch's CPU GRU pays a heavy dispatch cost on every time step, which for a
network this small dominates everything: stepping it by hand over a batch is
tens of times faster. The arithmetic is torch.nn.GRU's (gates r, z, n; the
reset gate multiplies the recurrent product including its bias).
"""

import numpy as np


def _sigmoid(v):
    return 0.5 * (np.tanh(0.5 * v) + 1.0)


class Params:
    """NumPy views of the network's tensors (shared memory, float32)."""

    def __init__(self, net):
        g = net.gru
        self.w_ih = g.weight_ih_l0.detach().numpy()
        self.w_hh = g.weight_hh_l0.detach().numpy()
        self.b_ih = g.bias_ih_l0.detach().numpy()
        self.b_hh = g.bias_hh_l0.detach().numpy()
        self.w_out = net.out.weight.detach().numpy()[0]
        self.b_out = net.out.bias.detach().numpy()
        self.scale = net.scale.numpy()
        self.offset = net.offset.numpy()
        self.hidden = net.hidden


def forward(p, x, h, keep=False):
    """x: (T, B, 2) raw inputs, h: (B, H). Returns (y (T, B), last h, tape)."""
    H = p.hidden
    xs = x * p.scale + p.offset
    xp = xs @ p.w_ih.T + p.b_ih  # (T, B, 3H)
    T, B = x.shape[:2]
    hs = np.empty((T + 1, B, H), np.float32)
    hs[0] = h
    if keep:
        gates = np.empty((T, B, 3 * H), np.float32)  # r, z, n
        hpn = np.empty((T, B, H), np.float32)
    for t in range(T):
        hp = hs[t] @ p.w_hh.T + p.b_hh
        rz = _sigmoid(xp[t, :, : 2 * H] + hp[:, : 2 * H])
        r, z = rz[:, :H], rz[:, H:]
        n = np.tanh(xp[t, :, 2 * H:] + r * hp[:, 2 * H:])
        hs[t + 1] = n + z * (hs[t] - n)
        if keep:
            gates[t, :, : 2 * H] = rz
            gates[t, :, 2 * H:] = n
            hpn[t] = hp[:, 2 * H:]
    y = hs[1:] @ p.w_out + p.b_out[0]
    tape = (xs, hs, gates, hpn) if keep else None
    return y, hs[-1].copy(), tape


def backward(p, tape, dy):
    """Gradients of a loss whose derivative by y is dy (T, B); the state
    entering the window counts as a constant (truncated back-propagation)."""
    xs, hs, gates, hpn = tape
    H = p.hidden
    T, B = dy.shape
    dh_out = dy[:, :, None] * p.w_out  # (T, B, H)
    d_pre = np.empty((T, B, 3 * H), np.float32)  # gradient at the input-side sums
    d_hp = np.empty((T, B, 3 * H), np.float32)  # and at the recurrent products
    dh = np.zeros((B, H), np.float32)
    for t in range(T - 1, -1, -1):
        dh = dh + dh_out[t]
        r, z, n = gates[t, :, :H], gates[t, :, H: 2 * H], gates[t, :, 2 * H:]
        dn = dh * (1.0 - z)
        dan = dn * (1.0 - n * n)
        dar = dan * hpn[t] * r * (1.0 - r)
        daz = dh * (hs[t] - n) * z * (1.0 - z)
        d_pre[t, :, :H] = dar
        d_pre[t, :, H: 2 * H] = daz
        d_pre[t, :, 2 * H:] = dan
        d_hp[t, :, : 2 * H] = d_pre[t, :, : 2 * H]
        d_hp[t, :, 2 * H:] = dan * r
        dh = dh * z + d_hp[t] @ p.w_hh
    flat_pre = d_pre.reshape(T * B, 3 * H)
    flat_hp = d_hp.reshape(T * B, 3 * H)
    return {
        "w_ih": flat_pre.T @ xs.reshape(T * B, 2),
        "b_ih": flat_pre.sum(0),
        "w_hh": flat_hp.T @ hs[:-1].reshape(T * B, H),
        "b_hh": flat_hp.sum(0),
        "w_out": np.einsum("tb,tbh->h", dy, hs[1:]),
        "b_out": np.array([dy.sum()], np.float32),
    }
