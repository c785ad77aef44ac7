"""Error-to-signal ratio after first-order pre-emphasis, plus a DC term."""

import numpy as np
import torch
from scipy.signal import firwin

from .circuit import SAMPLE_RATE

PRE_EMPHASIS = 0.85
# Where the tone stage's response moves fastest with the knob and the
# network's error used to sit.
BAND = (2000.0, 8000.0)
BAND_WEIGHT = 1.0
LOW_CUTOFF = 150.0
LOW_FLOOR = 0.01
# Below this share of an excerpt's strongest frequency the band-limited
# target holds nothing: what the network puts there is aliasing.
SPURIOUS_FLOOR = 1e-6
_BAND_FILTER = torch.tensor(firwin(63, BAND, pass_zero=False, fs=SAMPLE_RATE),
                            dtype=torch.float32)[None, None, :]


def emphasise(y):
    return y[1:] - PRE_EMPHASIS * y[:-1]


def training_loss(prediction, target):
    """Torch tensors (T, B); the whole batch shares one denominator."""
    e = emphasise(target) - emphasise(prediction)
    esr = (e * e).sum() / ((emphasise(target) ** 2).sum() + 1e-10)
    dc = (target - prediction).mean(0)
    return esr + (dc * dc).mean() / ((target * target).mean() + 1e-10)


def balanced_training_loss(prediction, target, floor=1e-5):
    """Like training_loss, but every sequence of the batch gets its own
    denominator, so that dark settings with little treble weigh as much as
    bright ones; the floor keeps near-silent excerpts from dominating."""
    e = emphasise(target) - emphasise(prediction)
    energy = (emphasise(target) ** 2).mean(0) + floor
    dc = (target - prediction).mean(0)
    return ((e * e).mean(0) / energy).mean() + (dc * dc / ((target * target).mean(0) + floor)).mean()


def even_order(prediction, target):
    """Torch tensors (T, B) whose adjacent sequences are polarity-inverted
    twins: the part of the response that keeps its sign when the input flips
    (even harmonics, and the DC that rectification leaves) relative to the
    batch's target. Both stages are odd-symmetric, so all of it is error;
    plain ESR weighs it so lightly that a network keeps tens of millivolts of
    DC. One denominator for the whole batch: quiet and silent pairs would
    otherwise swamp the loud ones, where the offsets are."""
    even = 0.5 * (prediction[:, 0::2] + prediction[:, 1::2])
    t = target[:, 0::2]
    emphasised = (emphasise(even) ** 2).sum() / ((emphasise(t) ** 2).sum() + 1e-10)
    return emphasised + (even.mean(0) ** 2).sum() / ((t * t).mean(0).sum() + 1e-10)


def low_band(prediction, target):
    """Torch tensors (T, B): the error below LOW_CUTOFF over the target's
    energy there, with LOW_FLOOR of its whole energy added so that a batch
    without bass does not blow it up; one denominator for the whole batch,
    as training_loss has. Not pre-emphasised: the pre-emphasis weighs 36 Hz
    22 dB below the treble."""
    error, energy = _low_energies(prediction, target)
    return error.sum() / (energy.sum() + 1e-12)


def low_band_ratio(prediction, target):
    """low_band for NumPy arrays (T, B)."""
    with torch.no_grad():
        return float(low_band(torch.from_numpy(np.asarray(prediction, np.float64)),
                              torch.from_numpy(np.asarray(target, np.float64))))


def _low_energies(prediction, target):
    steps = prediction.shape[0]
    window = torch.hann_window(steps, periodic=False, dtype=prediction.dtype)[:, None]
    low = int(np.ceil(LOW_CUTOFF * steps / SAMPLE_RATE))
    e = torch.fft.rfft((prediction - target) * window, dim=0).abs() ** 2
    t = torch.fft.rfft(target * window, dim=0).abs() ** 2
    return e[:low].sum(0), t[:low].sum(0) + LOW_FLOOR * t.sum(0)


def spurious(prediction, target):
    """Torch tensors (T, B): the error at the frequencies where each
    excerpt's target is SPURIOUS_FLOOR below its peak (between the harmonics
    of a steady tone, and above 20 kHz for a band-limited target), over the
    batch's target energy; Hann window, not pre-emphasised, so that what
    folds down to the bass counts in full."""
    window = torch.hann_window(prediction.shape[0], periodic=False, dtype=prediction.dtype)[:, None]
    t = torch.fft.rfft(target * window, dim=0).abs() ** 2
    quiet = t < SPURIOUS_FLOOR * t.max(0, keepdim=True).values
    e = torch.fft.rfft((prediction - target) * window, dim=0).abs() ** 2
    return (e * quiet).sum() / (t.sum() + 1e-12)


def _band(y):
    """(T, B) through the band-pass, valid part only."""
    return torch.nn.functional.conv1d(y.T[:, None, :], _BAND_FILTER)[:, 0, :].T


def band_weighted_loss(prediction, target, floor=1e-5):
    """balanced_training_loss plus the same ratio within the band, per sequence."""
    e = _band(target - prediction)
    energy = (_band(target) ** 2).mean(0) + floor
    return balanced_training_loss(prediction, target, floor) + BAND_WEIGHT * ((e * e).mean(0) / energy).mean()


def emphasised_ratio(part, target):
    """Pre-emphasised energy of part relative to that of target, as a fraction."""
    p = emphasise(np.asarray(part, np.float64))
    t = emphasise(np.asarray(target, np.float64))
    return float((p * p).sum() / max((t * t).sum(), 1e-20))


def even_ratio(even, target):
    """even_order's measure for NumPy arrays (T, B): the even part of a set
    of excerpts against their targets, pre-emphasised plus its mean per excerpt."""
    e = np.asarray(even, np.float64)
    t = np.asarray(target, np.float64)
    return (emphasised_ratio(e.T.reshape(-1), t.T.reshape(-1))
            + float((e.mean(0) ** 2).sum() / (t * t).mean(0).sum()))


def esr(prediction, target):
    """Pre-emphasised error-to-signal ratio of one signal, as a fraction."""
    return emphasised_ratio(np.asarray(target, np.float64) - prediction, target)
