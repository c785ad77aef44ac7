"""The whole plug-in, through its render tool, on test signals a player's
rig produces: sines at three levels, silence and a slow sweep, against the
circuit at the same settings."""

import os
import subprocess
import tempfile

import numpy as np
import soundfile
from scipy.signal import resample_poly

from . import losses
from .circuit import SAMPLE_RATE

SINE_HZ = 1000.0
SINE_DBFS = [-20.0, -10.0, 0.0]
SINE_SECONDS = 1.0
SILENCE_SECONDS = 1.0
SWEEP_DBFS = -14.0
SWEEP_HZ = (30.0, 16000.0)
SWEEP_SECONDS = 6.0
SWEEP_STRETCHES = 6
FFT = 16384
LOW_HZ = 150.0
EVEN_TARGET_DB = -70.0  # every even harmonic this far below the fundamental, or further
LOW_TOLERANCE_DB = 0.5
SWEEP_TARGET = 0.02


def render(binary, template, gain, tone, audio, rate, tmp):
    """audio (at SAMPLE_RATE) through the plug-in at a host rate, back at SAMPLE_RATE."""
    src, dst = os.path.join(tmp, f"in_{rate}.wav"), os.path.join(tmp, "out.wav")
    if not os.path.exists(src):
        host = resample_poly(audio, rate, SAMPLE_RATE) if rate != SAMPLE_RATE else audio
        soundfile.write(src, host, rate, subtype="FLOAT")
    command = template.format(binary=binary, gain=gain, tone=tone, input=src, output=dst)
    subprocess.run(command.split(), check=True, capture_output=True)
    y, r = soundfile.read(dst, dtype="float64", always_2d=True)
    return resample_poly(y[:, 0], SAMPLE_RATE, r) if r != SAMPLE_RATE else y[:, 0]


def _sections():
    """Name -> (start, end) in samples of the test signal."""
    out, at = {}, 0
    for name, seconds in [(f"sine {d:+.0f}", SINE_SECONDS) for d in SINE_DBFS] + [
            ("silence", SILENCE_SECONDS), ("sweep", SWEEP_SECONDS)]:
        n = int(seconds * SAMPLE_RATE)
        out[name] = (at, at + n)
        at += n
    return out


def test_signal():
    t = np.arange(int(SINE_SECONDS * SAMPLE_RATE)) / SAMPLE_RATE
    sines = [10 ** (d / 20) * np.sin(2 * np.pi * SINE_HZ * t) for d in SINE_DBFS]
    n = int(SWEEP_SECONDS * SAMPLE_RATE)
    f0, f1 = SWEEP_HZ
    rate = np.log(f1 / f0) / SWEEP_SECONDS
    phase = 2 * np.pi * f0 * np.expm1(rate * np.arange(n) / SAMPLE_RATE) / rate
    sweep = 10 ** (SWEEP_DBFS / 20) * np.sin(phase)
    silence = np.zeros(int(SILENCE_SECONDS * SAMPLE_RATE))
    return np.concatenate(sines + [silence, sweep]).astype(np.float32)


def _magnitudes(piece):
    window = np.hanning(len(piece))
    return np.abs(np.fft.rfft(np.asarray(piece, np.float64) * window)) * 2 / window.sum()


def sine_figures(signal):
    """Worst even harmonic and the level below LOW_HZ, both in dB re the fundamental."""
    mag = _magnitudes(signal[-FFT:])
    hz = np.fft.rfftfreq(FFT, 1 / SAMPLE_RATE)

    def peak(f):
        near = np.abs(hz - f) <= 4 * hz[1]
        return mag[near].max()

    fundamental = peak(SINE_HZ)
    evens = [peak(k * SINE_HZ) for k in range(2, int(SAMPLE_RATE / 2 / SINE_HZ), 2)]
    # Hann window: power sum over-counts by its noise bandwidth, 1.5 bins
    low = np.sqrt(np.sum(mag[hz < LOW_HZ] ** 2) / 1.5)
    def db(v):
        return 20 * np.log10(max(v, 1e-12) / fundamental)

    return {"even": db(max(evens)), "low": db(low), "spectrum": (20 * np.log10(np.maximum(mag, 1e-9))).tolist()}


def sweep_stretches(y, reference):
    """Pre-emphasised ESR of each equal-time stretch of the sweep."""
    n = len(y) // SWEEP_STRETCHES
    return [losses.esr(y[i * n: (i + 1) * n], reference[i * n: (i + 1) * n])
            for i in range(SWEEP_STRETCHES)]


def stretch_bands():
    f0, f1 = SWEEP_HZ
    edges = f0 * (f1 / f0) ** (np.arange(SWEEP_STRETCHES + 1) / SWEEP_STRETCHES)
    return [f"{a:.0f}-{b:.0f} Hz" for a, b in zip(edges[:-1], edges[1:])]


def measure(binary, template, store, settings, log=print):
    """Per (gain, tone): sine figures per level for plug-in and circuit, the
    largest resting output and the sweep's stretches."""
    audio = test_signal()
    sections = _sections()
    result = {}
    with tempfile.TemporaryDirectory(prefix="grindle") as tmp:
        for g, t in settings:
            y = render(binary, template, g, t, audio, SAMPLE_RATE, tmp)
            ref = store.through_pedal("checks", "the test signals", lambda: audio, g, t)
            entry = {"sine": {}}
            for d in SINE_DBFS:
                a, b = sections[f"sine {d:+.0f}"]
                entry["sine"][f"{d:+.0f}"] = {"plugin": sine_figures(y[a:b]),
                                              "circuit": sine_figures(ref[a:b])}
            a, b = sections["silence"]
            entry["rest"] = float(np.max(np.abs(y[(a + b) // 2: b])))
            a, b = sections["sweep"]
            entry["sweep"] = sweep_stretches(y[a:b], ref[a:b])
            result[f"{g:.2f},{t:.2f}"] = entry
        log("plug-in checks measured")
    return result


def _plot_spectra(checks, settings, path):
    import matplotlib.pyplot as plt

    hz = np.fft.rfftfreq(FFT, 1 / SAMPLE_RATE)
    fig, axes = plt.subplots(len(SINE_DBFS), len(settings), figsize=(5 * len(settings), 7),
                             sharex=True, sharey=True, squeeze=False)
    for col, key in enumerate(settings):
        for row, d in enumerate(SINE_DBFS):
            ax, level = axes[row, col], checks[key]["sine"][f"{d:+.0f}"]
            ax.plot(hz, level["circuit"]["spectrum"], lw=1.2, label="circuit")
            ax.plot(hz, level["plugin"]["spectrum"], lw=0.8, ls="--", label="plug-in")
            g, t = key.split(",")
            ax.set(xscale="log", xlim=(20, 22050), ylim=(-160, 10),
                   title=f"{d:+.0f} dBFS, Gain {g}, Tone {t}")
            ax.grid(True, alpha=0.3)
        axes[row, 0].set_ylabel("dB re 1 V")
    for ax in axes[-1]:
        ax.set_xlabel("frequency (Hz)")
    axes[0, 0].legend(loc="lower left")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def report_lines(checks, report_dir, rel):
    settings = [k for k in ("0.50,0.50", "1.00,1.00") if k in checks] or list(checks)[:1]
    _plot_spectra(checks, settings, os.path.join(report_dir, "plugin_sines.png"))
    levels = [f"{d:+.0f}" for d in SINE_DBFS]
    head = " | ".join(f"{d} dBFS plug-in / circuit" for d in levels)
    even = [f"| Gain, Tone | {head} | even ≤ {EVEN_TARGET_DB:.0f} dB |", "|---" * 5 + "|"]
    low = [f"| Gain, Tone | {head} | no rise over {LOW_TOLERANCE_DB} dB |", "|---" * 5 + "|"]
    bands = stretch_bands()
    sweep = ["| Gain, Tone | " + " | ".join(bands) + f" | within {100 * SWEEP_TARGET:.0f} % |",
             "|---" * (len(bands) + 2) + "|"]
    rest = ["| Gain, Tone | largest output (V) | within 1e-4 V |", "|---|---|---|"]
    for key, entry in checks.items():
        s = entry["sine"]
        even.append(f"| {key} | " + " | ".join(
            f"{s[d]['plugin']['even']:.1f} / {s[d]['circuit']['even']:.1f}" for d in levels)
            + f" | {'yes' if all(s[d]['plugin']['even'] <= EVEN_TARGET_DB for d in levels) else 'no'} |")
        low.append(f"| {key} | " + " | ".join(
            f"{s[d]['plugin']['low']:.1f} / {s[d]['circuit']['low']:.1f}" for d in levels)
            + " | " + ("yes" if all(s[d]["plugin"]["low"] <= s[d]["circuit"]["low"] + LOW_TOLERANCE_DB
                                    for d in levels) else "no") + " |")
        sweep.append(f"| {key} | " + " | ".join(f"{100 * v:.2f}" for v in entry["sweep"])
                     + f" | {'yes' if max(entry['sweep']) <= SWEEP_TARGET else 'no'} |")
        rest.append(f"| {key} | {entry['rest']:.2e} | {'yes' if entry['rest'] <= 1e-4 else 'no'} |")
    return [
        "## The plug-in at 44100 Hz: sines, silence and a sweep",
        "",
        "One file through grindle-render per setting (Level 1): a 1 kHz sine for a second at each of",
        "-20, -10 and 0 dBFS, a second of silence, then a logarithmic sweep from 30 Hz to 16 kHz at",
        "-14 dBFS over six seconds; the circuit gets the same file.",
        "",
        f"![sines]({rel}/plugin_sines.png)",
        "",
        "Strongest even harmonic of the 1 kHz sine, dB below the fundamental (last 16384 samples",
        "of each second, Hann window):",
        "",
        *even,
        "",
        f"Everything below {LOW_HZ:.0f} Hz (DC included), dB re the fundamental; the plug-in passes",
        f"where it is at most {LOW_TOLERANCE_DB} dB above the circuit:",
        "",
        *low,
        "",
        "The sweep in six equal-time stretches, pre-emphasised ESR (%):",
        "",
        *sweep,
        "",
        "Largest output in the second half of the second of silence that follows the 0 dBFS sine:",
        "",
        *rest,
        "",
    ]
