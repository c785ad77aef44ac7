"""Between the model rate and OVERSAMPLE (or ratio) times it: the circuit
simulated at the higher rate and heard through an ideal converter, so that
nothing above the model rate's Nyquist folds back into the band."""

from functools import lru_cache

import numpy as np
from scipy.signal import firwin, kaiserord, resample_poly

from .circuit import SAMPLE_RATE

OVERSAMPLE = 4
HIGH_RATE = OVERSAMPLE * SAMPLE_RATE
PASS_HZ = 20000.0
STOP_HZ = SAMPLE_RATE / 2  # what lies between this and 24.1 kHz folds above 20 kHz
ATTENUATION_DB = 120.0


@lru_cache(maxsize=None)
def _filter(ratio):
    high_rate = ratio * SAMPLE_RATE
    taps, beta = kaiserord(ATTENUATION_DB, (STOP_HZ - PASS_HZ) / (high_rate / 2))
    return firwin(taps | 1, 0.5 * (PASS_HZ + STOP_HZ), window=("kaiser", beta), fs=high_rate)


def up(x, ratio=OVERSAMPLE):
    """A signal at the model rate, interpolated to ratio times it."""
    return resample_poly(np.asarray(x, np.float64), ratio, 1, window=_filter(ratio))


def down(y, ratio=OVERSAMPLE):
    """A signal at ratio times the model rate, low-passed and decimated to the model rate."""
    return resample_poly(np.asarray(y, np.float64), 1, ratio, window=_filter(ratio))
