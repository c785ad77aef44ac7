#!/usr/bin/python3
"""Spectrograms of a rising sweep through both drive stages of the plug-in
and through the circuit band-limited, side by side, into docs/.

    /usr/bin/python3 -m tools.model.spectrograms --grindle-render PATH

The sweep runs from 200 Hz to 8 kHz over four seconds at -6 dBFS, Gain 1,
Tone 0.5. Whatever a stage folds back shows as lines that fall while the
sweep rises, or that cross it.
"""

import argparse
import os
import tempfile
from functools import partial

import numpy as np

from . import aliasing, bandlimit, circuit, plugin_checks, report
from .circuit import SAMPLE_RATE

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SWEEP_HZ = (200.0, 8000.0)
SECONDS = 4.0
DBFS = -6.0
GAIN, TONE = 1.0, 0.5
FLOOR_DB = -120.0


def sweep():
    f0, f1 = SWEEP_HZ
    rate = np.log(f1 / f0) / SECONDS
    t = np.arange(int(SECONDS * SAMPLE_RATE)) / SAMPLE_RATE
    return (10 ** (DBFS / 20) * np.sin(2 * np.pi * f0 * np.expm1(rate * t) / rate)).astype(np.float32)


def renders(binary, template, workdir, jobs):
    """(title, output) of the base stage, the four-times stage and the band-limited circuit."""
    x = sweep()
    cached = os.path.join(workdir, "sweep_circuit_4x.npy")
    if not os.path.exists(cached):
        build = partial(circuit.pedal_netlist, gain=GAIN, tone=TONE)
        np.save(cached, bandlimit.transient(build, x, jobs=jobs))
    with tempfile.TemporaryDirectory(prefix="grindle") as tmp:
        base = plugin_checks.render(binary, template, GAIN, TONE, x, SAMPLE_RATE, tmp)
        four = plugin_checks.render(binary, aliasing.oversampled(template), GAIN, TONE, x, SAMPLE_RATE, tmp)
    return [("base drive stage", base), ("four-times drive stage", four),
            ("circuit, band-limited", np.load(cached))]


def plot(panels, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from scipy.signal import spectrogram

    fig, axes = plt.subplots(1, len(panels), figsize=(15, 5), sharey=True)
    for ax, (title, y) in zip(axes, panels):
        f, t, power = spectrogram(y, fs=SAMPLE_RATE, window=("kaiser", 14.0), nperseg=2048, noverlap=1536)
        db = 10 * np.log10(np.maximum(power / power.max(), 1e-30))
        image = ax.pcolormesh(t, f / 1000, db, vmin=FLOOR_DB, vmax=0, shading="auto", cmap="magma")
        ax.set(title=title, xlabel="time (s)")
    axes[0].set_ylabel("frequency (kHz)")
    fig.colorbar(image, ax=axes, label="dB re the strongest bin", shrink=0.9)
    fig.suptitle(f"Sweep {SWEEP_HZ[0]:.0f} Hz to {SWEEP_HZ[1] / 1000:.0f} kHz at {DBFS:.0f} dBFS, "
                 f"Gain {GAIN:g}, Tone {TONE:g}, 44100 Hz")
    fig.savefig(path, dpi=80)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--grindle-render", required=True)
    parser.add_argument("--render-template", default=report.RENDER_TEMPLATE)
    parser.add_argument("--workdir", default=os.path.join(HERE, "work"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--output", default=os.path.join(REPO, "docs", "sweep-spectrograms.png"))
    args = parser.parse_args()
    os.makedirs(args.workdir, exist_ok=True)
    plot(renders(args.grindle_render, args.render_template, args.workdir, args.jobs), args.output)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
