"""Between the model rate and OVERSAMPLE (or ratio) times it: the circuit
simulated at the higher rate and heard through an ideal converter, so that
nothing above the model rate's Nyquist folds back into the band.

ngspice takes the audio as a piecewise-linear source, a linear interpolation
whose response falls as sinc squared: -1.5 dB at 10 kHz and -5.4 dB at
18 kHz at 44100 Hz, -0.3 dB at 18 kHz at four times the rate. The true
circuit is therefore simulated from the band-limited input at the higher
rate, and so is the tone stage's exact model, which assumes the same input."""

from functools import lru_cache

import numpy as np
from scipy.signal import firwin, freqz, kaiserord, resample_poly

from . import spice, tone_filter
from .circuit import SAMPLE_RATE

OVERSAMPLE = 4
HIGH_RATE = OVERSAMPLE * SAMPLE_RATE
PASS_HZ = 20000.0
STOP_HZ = SAMPLE_RATE / 2  # what lies between this and 24.1 kHz folds above 20 kHz
ATTENUATION_DB = 120.0


@lru_cache(maxsize=None)
def _filter(ratio, rate):
    """Flat to PASS_HZ and stopped from Nyquist at the model rate; the same
    fractions of any other rate."""
    high_rate = ratio * rate
    scale = rate / SAMPLE_RATE
    taps, beta = kaiserord(ATTENUATION_DB, scale * (STOP_HZ - PASS_HZ) / (high_rate / 2))
    return firwin(taps | 1, scale * 0.5 * (PASS_HZ + STOP_HZ), window=("kaiser", beta), fs=high_rate)


def converter_response(w, ratio=OVERSAMPLE):
    """Gain of the way up and back down at angular frequencies w (radians per sample at the model
    rate): one at the band's top and falling to nothing at Nyquist."""
    _, h = freqz(_filter(ratio, SAMPLE_RATE), worN=np.asarray(w) / ratio)
    return np.abs(h) ** 2


def up(x, ratio=OVERSAMPLE, rate=SAMPLE_RATE):
    """A signal at rate, interpolated to ratio times it."""
    return resample_poly(np.asarray(x, np.float64), ratio, 1, window=_filter(ratio, rate))


def down(y, ratio=OVERSAMPLE, rate=SAMPLE_RATE):
    """A signal at ratio times rate, low-passed and decimated to rate."""
    return resample_poly(np.asarray(y, np.float64), 1, ratio, window=_filter(ratio, rate))


def transient(build, signal, ratio=OVERSAMPLE, rate=SAMPLE_RATE, jobs=2, progress=None):
    """spice.transient of a signal at rate, simulated at ratio times it and
    band-limited back."""
    high = spice.transient(build, up(signal, ratio, rate), "src", jobs=jobs, rate=ratio * rate,
                           progress=progress and (lambda start, total: progress(start // ratio, total // ratio)))
    return down(high, ratio, rate)[: len(signal)]


def tone(signal, tone_value, ratio=OVERSAMPLE):
    """The tone stage's exact model for a signal at the model rate, run at ratio times it."""
    high = tone_filter.apply(up(signal, ratio), tone_value, ratio * SAMPLE_RATE)
    return down(high, ratio)[: len(signal)]
