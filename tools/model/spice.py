"""Runs ngspice on audio: transient analysis in chunks, small-signal analysis."""

import os
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np

from .circuit import SAMPLE_RATE, ac_source, file_source

CHUNK_SECONDS = 3.0
# The coupling capacitors settle within a few tens of milliseconds; the
# output coupling (1 uF into 101 kOhm) is slower but carries almost nothing.
RUN_IN_SECONDS = 0.25
OPTIONS = ".options abstol=1e-10 interp\n"
# For checks against exact models: the default relative tolerance leaves
# errors of about 0.2 % of the signal in a stage with steep treble.
TIGHT_OPTIONS = ".options abstol=1e-10 reltol=1e-6 vntol=1e-9 interp\n"


def _run(netlist, workdir, output):
    """Runs ngspice in batch mode and loads the table it wrote.

    ngspice exits with 1 after a control-block run even when it succeeded, so
    success is judged by the table it leaves behind.
    """
    path = os.path.join(workdir, "circuit.cir")
    with open(path, "w") as f:
        f.write(netlist)
    result = subprocess.run(
        ["ngspice", "-b", path], cwd=workdir, capture_output=True, text=True
    )
    table = os.path.join(workdir, output)
    if not os.path.exists(table):
        raise RuntimeError(f"ngspice failed:\n{result.stdout[-2000:]}\n{result.stderr[-2000:]}")
    return np.loadtxt(table)


def _transient_chunk(build, signal, input_node, rate, options):
    """Simulates one stretch of audio and returns probe values on the sample grid."""
    with tempfile.TemporaryDirectory(prefix="spice") as workdir:
        times = np.arange(len(signal)) / rate
        np.savetxt(os.path.join(workdir, "in.txt"), np.c_[times, signal], fmt="%.10g")
        netlist, probe = build(file_source("in.txt", input_node))
        step = 1.0 / rate
        stop = (len(signal) - 1) * step
        netlist += (
            options
            + f".tran {step:.12g} {stop:.12g} 0 {step / 4:.12g}\n"
            + ".control\nset wr_singlescale\noption numdgt=10\nrun\n"
            + f"wrdata out.txt {probe}\n.endc\n.end\n"
        )
        data = _run(netlist, workdir, "out.txt")
    out = data[:, 1]
    if len(out) < len(signal):
        raise RuntimeError("ngspice returned fewer samples than it was given")
    return out[: len(signal)]


def transient(build, signal, input_node, jobs=2, rate=SAMPLE_RATE, progress=None,
              options=OPTIONS):
    """Output of the circuit for a whole signal sampled at rate.

    build(source_text) returns (netlist, probe). Long audio is cut into chunks,
    each preceded by the audio before it so that the circuit state has settled.
    """
    signal = np.asarray(signal, dtype=np.float64)
    chunk = int(CHUNK_SECONDS * rate)
    run_in = int(RUN_IN_SECONDS * rate)
    padded = np.concatenate([np.zeros(run_in), signal])
    starts = list(range(0, len(signal), chunk))

    def one(start):
        piece = padded[start : start + run_in + chunk]
        out = _transient_chunk(build, piece, input_node, rate, options)[run_in:]
        if progress:
            progress(start, len(signal))
        return out

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        parts = list(pool.map(one, starts))
    return np.concatenate(parts)[: len(signal)].astype(np.float32)


def ac_response(build, input_node, probe, lowest_hz=0.1, per_decade=100):
    """Small-signal response from input_node to the probe expression, from lowest_hz to 100 kHz:
    (frequencies, complex gains)."""
    with tempfile.TemporaryDirectory(prefix="spice") as workdir:
        netlist, _ = build(ac_source(input_node))
        netlist += (
            OPTIONS
            + f".ac dec {per_decade} {lowest_hz:g} 100k\n.control\nset wr_singlescale\nrun\n"
            + f"wrdata ac.txt {probe}\n.endc\n.end\n"
        )
        data = _run(netlist, workdir, "ac.txt")
    return data[:, 0], data[:, 1] + 1j * data[:, 2]
