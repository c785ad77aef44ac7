"""The tone and volume stage as an exact discrete-time linear filter.

The stage stays linear for every level the clipping stage can hand it (its
op-amp neither slews nor reaches its output limits there), so its response to
any input at any Tone follows from the netlist's own component values: the
small-signal network with each capacitor voltage as a state, discretised
exactly for an input that runs linearly between samples, as ngspice's file
source does.
"""

import re

import numpy as np
from scipy.linalg import expm, solve
from scipy.signal import sosfilt, ss2zpk, zpk2sos

from . import circuit

GROUNDS = {"0", "vb"}  # the bias source is an AC ground
INPUT, OUTPUT = "clip", "out"
_SUFFIX = {"meg": 1e6, "k": 1e3, "m": 1e-3, "u": 1e-6, "n": 1e-9, "p": 1e-12}


def _value(text):
    match = re.fullmatch(r"([-+0-9.eE]+?)(meg|[kmunp])?", text.lower())
    if not match:
        raise ValueError(f"cannot read the component value {text!r}")
    return float(match.group(1)) * _SUFFIX.get(match.group(2), 1.0)


def elements(tone):
    """(kind, node, node, value) of the stage at this Tone; the op-amp becomes
    its small-signal model: a transconductance into an RC whose voltage an
    ideal buffer copies to the output."""
    ra, rb = circuit.tone_resistances(tone)
    out = []
    for line in circuit.TONE.format(ra=ra, rb=rb).splitlines():
        fields = line.split()
        if not fields or fields[0].startswith("*"):
            continue
        kind = fields[0][0].upper()
        if kind in "RC":
            out.append((kind, fields[1], fields[2], _value(fields[3])))
        elif kind == "X":
            plus, minus, output = fields[1:4]
            inner = fields[0] + ".i1"
            gm = circuit.OPAMP_CURRENT * circuit.OPAMP_SLOPE
            out += [("G", plus, minus, inner, gm), ("C", inner, "0", circuit.OPAMP_C),
                    ("R", inner, "0", circuit.OPAMP_R), ("E", output, inner)]
        else:
            raise ValueError(f"the tone stage has an element this model lacks: {line}")
    return out


def state_space(tone):
    """Continuous (A, B, C, D) from the input node to the output node, the
    states being the capacitor voltages."""
    parts = elements(tone)
    nodes = sorted({n for p in parts for n in p[1:-1] if isinstance(n, str)} - GROUNDS)
    index = {n: i for i, n in enumerate(nodes)}
    caps = [p for p in parts if p[0] == "C"]
    buffers = [p for p in parts if p[0] == "E"]
    # Unknowns: node voltages, then the currents of the voltage sources: the
    # input, the buffers and the capacitors (each held at its state).
    sources = 1 + len(buffers) + len(caps)
    size = len(nodes) + sources
    G = np.zeros((size, size))
    E = np.zeros((size, len(caps) + 1))  # right-hand side per state and the input

    def stamp_source(row, plus, minus):
        for node, sign in ((plus, 1.0), (minus, -1.0)):
            if node in index:
                G[index[node], row] += sign
                G[row, index[node]] += sign

    for kind, *rest in parts:
        if kind == "R":
            a, b, r = rest
            for x, y in ((a, b), (b, a)):
                if x in index:
                    G[index[x], index[x]] += 1.0 / r
                    if y in index:
                        G[index[x], index[y]] -= 1.0 / r
        elif kind == "G":
            plus, minus, into, gm = rest
            for node, sign in ((plus, 1.0), (minus, -1.0)):
                if node in index:
                    G[index[into], index[node]] -= sign * gm
    row = len(nodes)
    stamp_source(row, INPUT, "0")
    E[row, -1] = 1.0
    for _, output, inner in buffers:
        row += 1
        stamp_source(row, output, "0")
        G[row, index[inner]] -= 1.0
    for k, (_, a, b, _) in enumerate(caps):
        row += 1
        stamp_source(row, a, b)
        E[row, k] = 1.0
    M = solve(G, E)
    first_cap = len(nodes) + 1 + len(buffers)
    inverse_c = np.array([1.0 / c for *_, c in caps])[:, None]
    AB = inverse_c * M[first_cap:]
    CD = M[index[OUTPUT]][None, :]
    return AB[:, :-1], AB[:, -1:], CD[:, :-1], CD[:, -1:]


def response_db(tone, freqs):
    """Gain of the stage in dB at each frequency (small signal, continuous time)."""
    A, B, C, D = state_space(tone)
    eye = np.eye(len(A))
    return np.array([20 * np.log10(abs((C @ solve(2j * np.pi * f * eye - A, B) + D)[0, 0]))
                     for f in freqs])


def discrete(tone, rate=circuit.SAMPLE_RATE):
    """Exact sampled model (Phi, Gamma, C, D) for an input linear between samples:
    x[k+1] = Phi x[k] + Gamma u[k], y[k] = C x[k] + D u[k]."""
    A, B, C, D = state_space(tone)
    n = A.shape[0]
    T = 1.0 / rate
    big = np.zeros((n + 2, n + 2))
    big[:n, :n], big[:n, n:n + 1] = A * T, B * T
    big[n, n + 1] = 1.0
    grown = expm(big)
    phi, g0, g1 = grown[:n, :n], grown[:n, n:n + 1], grown[:n, n + 1:n + 2]
    # The ramp's part in the state at k+1 depends on u[k+1]: shift the state
    # by it so that the model stays causal in the usual form.
    return phi, phi @ g1 + g0 - g1, C, C @ g1 + D


def frequency_response(tone, w, rate=circuit.SAMPLE_RATE):
    """Complex gain of the sampled model at angular frequencies w (radians per sample)."""
    phi, gamma, C, D = discrete(tone, rate)
    eye = np.eye(len(phi))
    return np.array([(C @ solve(np.exp(1j * v) * eye - phi, gamma) + D)[0, 0] for v in w])


def band_limited_response(tone, w, ratio, rate=circuit.SAMPLE_RATE):
    """Complex gain at angular frequencies w (radians per sample at rate) of the model run at
    ratio times the rate between ideal converters: the stage's own response with only the
    droop of a linear interpolation at the higher rate."""
    A, B, C, D = state_space(tone)
    eye = np.eye(len(A))
    s = 1j * np.asarray(w) * rate
    droop = np.sinc(np.asarray(w) / (2 * np.pi * ratio)) ** 2
    return np.array([(C @ solve(v * eye - A, B) + D)[0, 0] for v in s]) * droop


def sections(tone, rate=circuit.SAMPLE_RATE):
    """Second-order sections of the sampled model."""
    z, p, k = ss2zpk(*discrete(tone, rate))
    return zpk2sos(z, p, k)


def apply(signal, tone, rate=circuit.SAMPLE_RATE):
    """The stage's output for a signal (time on the last axis), from rest."""
    return sosfilt(sections(tone, rate), np.asarray(signal, np.float64), axis=-1)


CHECK_TONES = [0.0, 0.5, 1.0]
CHECK_SECONDS = 0.5
CHECK_TOLERANCE = 5e-4  # RMS of the difference over RMS of ngspice's output


def check_against_spice(signal, log=print):
    """Compares the model with ngspice, run with tight tolerances, on the
    start of a signal at a few Tone settings; raises if they part."""
    from functools import partial

    from . import spice

    x = np.asarray(signal[: int(CHECK_SECONDS * circuit.SAMPLE_RATE)], np.float64)
    worst = 0.0
    for tone in CHECK_TONES:
        reference = spice.transient(partial(circuit.tone_netlist, tone=tone), x, "sig",
                                    options=spice.TIGHT_OPTIONS).astype(np.float64)
        model = apply(x, tone)
        error = float(np.sqrt(np.mean((model - reference) ** 2) / np.mean(reference ** 2)))
        log(f"tone stage at Tone {tone:.2f}: exact model against ngspice {error:.1e} (RMS relative)")
        worst = max(worst, error)
    if worst > CHECK_TOLERANCE:
        raise RuntimeError(f"the exact tone-stage model departs from ngspice by {worst:.1e}")
    return worst
