"""Writes a network as a weight blob plus the reference rows for the C++ test,
and proves the round trip: the blob read back computes what was trained."""

import os

import numpy as np

from . import blob
from .networks import StageNetwork

ROUND_TRIP_TOLERANCE = 1e-5
INDEPENDENT_TOLERANCE = 1e-4
ROWS_PER_VALUE = 1024


def reference_inputs(audio, start, values):
    """Consecutive held-out samples, the conditioning switching between values."""
    n = ROWS_PER_VALUE * len(values)
    x = np.asarray(audio[start: start + n], np.float32)
    c = np.repeat(np.asarray(values, np.float32), ROWS_PER_VALUE)
    return np.stack([x, c], -1)


def _atomic(path, write):
    tmp = path + ".tmp"
    write(tmp)
    os.replace(tmp, path)


def export(net, blob_path, reference_path, inputs):
    """inputs: (rows, 2). Raises if the exported blob does not reproduce net."""
    hidden = net.hidden
    _atomic(blob_path, lambda p: blob.write(p, net.to_blob()))
    values = blob.read(blob_path, hidden)
    loaded = StageNetwork.from_blob(values, hidden)
    expected = loaded.run(inputs[None, :, 0], inputs[None, :, 1])[0]
    trained = net.run(inputs[None, :, 0], inputs[None, :, 1])[0]
    independent = blob.run(values, hidden, inputs)
    scale = max(1.0, float(np.max(np.abs(expected))))
    drift = float(np.max(np.abs(expected - trained))) / scale
    mismatch = float(np.max(np.abs(expected - independent))) / scale
    if not (drift < ROUND_TRIP_TOLERANCE and mismatch < INDEPENDENT_TOLERANCE):
        raise RuntimeError(f"blob round trip failed for {blob_path}: "
                           f"trained vs loaded {drift:.2e}, loaded vs step-by-step {mismatch:.2e}")
    rows = np.concatenate([inputs, expected[:, None]], axis=1).astype("<f4")
    _atomic(reference_path, lambda p: rows.tofile(p))
    return drift, mismatch
