"""The weight blob: raw little-endian float32 in the order of a one-layer
PyTorch GRU with two inputs (weight_ih_l0, weight_hh_l0, bias_ih_l0,
bias_hh_l0; gates r, z, n) followed by the Linear output (weight, bias)."""

import numpy as np


def float_count(hidden):
    return 3 * hidden * hidden + 13 * hidden + 1


def fields(blob, hidden):
    """Splits a flat blob into named arrays, matrices row-major as stored."""
    blob = np.asarray(blob, dtype="<f4")
    if blob.size != float_count(hidden):
        raise ValueError(f"a blob for {hidden} units holds {float_count(hidden)} floats, got {blob.size}")
    h = hidden
    out, at = {}, 0
    for name, shape in [("w_ih", (3 * h, 2)), ("w_hh", (3 * h, h)), ("b_ih", (3 * h,)),
                        ("b_hh", (3 * h,)), ("w_out", (h,)), ("b_out", (1,))]:
        n = int(np.prod(shape))
        out[name] = blob[at: at + n].reshape(shape)
        at += n
    return out


def write(path, values):
    np.asarray(values, dtype="<f4").tofile(path)


def read(path, hidden):
    data = np.fromfile(path, dtype="<f4")
    fields(data, hidden)  # validates the size
    return data


def _sigmoid(v):
    return 1.0 / (1.0 + np.exp(-v))


def run(blob, hidden, inputs):
    """Steps the network sample by sample from a zero state, straight from the
    stored fields, the way the plug-in does: an independent check that the
    stored order means what the loader reads. inputs: (T, 2) array."""
    f = {k: v.astype(np.float64) for k, v in fields(blob, hidden).items()}
    h = np.zeros(hidden)
    wr, wz, wn = np.split(f["w_ih"], 3)
    ur, uz, un = np.split(f["w_hh"], 3)
    br, bz, bn = np.split(f["b_ih"], 3)
    cr, cz, cn = np.split(f["b_hh"], 3)
    out = np.empty(len(inputs))
    for t, x in enumerate(np.asarray(inputs, dtype=np.float64)):
        r = _sigmoid(wr @ x + br + ur @ h + cr)
        z = _sigmoid(wz @ x + bz + uz @ h + cz)
        n = np.tanh(wn @ x + bn + r * (un @ h + cn))
        h = z * h + (1 - z) * n
        out[t] = f["w_out"] @ h + f["b_out"][0]
    return out
