"""Between the model rate and OVERSAMPLE times it: the circuit simulated at
the higher rate and heard through an ideal converter, so that nothing above
the model rate's Nyquist folds back into the band."""

import numpy as np
from scipy.signal import firwin, kaiserord, resample_poly

from .circuit import SAMPLE_RATE

OVERSAMPLE = 4
HIGH_RATE = OVERSAMPLE * SAMPLE_RATE
PASS_HZ = 20000.0
STOP_HZ = SAMPLE_RATE / 2  # what lies between this and 24.1 kHz folds above 20 kHz
ATTENUATION_DB = 120.0
_TAPS, _BETA = kaiserord(ATTENUATION_DB, (STOP_HZ - PASS_HZ) / (HIGH_RATE / 2))
_FILTER = firwin(_TAPS | 1, 0.5 * (PASS_HZ + STOP_HZ), window=("kaiser", _BETA), fs=HIGH_RATE)


def up(x):
    """A signal at the model rate, interpolated to HIGH_RATE."""
    return resample_poly(np.asarray(x, np.float64), OVERSAMPLE, 1, window=_FILTER)


def down(y):
    """A signal at HIGH_RATE, low-passed and decimated to the model rate."""
    return resample_poly(np.asarray(y, np.float64), 1, OVERSAMPLE, window=_FILTER)
