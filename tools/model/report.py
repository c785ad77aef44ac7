"""REPORT.md with its plots, from the evaluation and the training histories.

The whole-chain section through the plug-in's own render tool is filled in
when a grindle-render binary is given; until then it says so.
"""

import json
import os
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

from . import aliasing, losses, plugin_checks, tone_filter  # noqa: E402
from .circuit import SAMPLE_RATE  # noqa: E402

HOST_RATES = [44100, 48000, 96000]
RENDER_TEMPLATE = ("{binary} --stage base --set p0={gain} --set p1={tone} --set p2=1 --bits 32 "
                   "{input} {output}")
TARGETS = {"drive": 0.6, "tone": 0.5, "pedal": 1.5}  # per cent
REST_TARGET = 1e-4  # volts at the output with silence in


def _percent(values):
    return {k: 100.0 * v for k, v in values.items()}


def _save(fig, path):
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def _plot_setting_curve(values, title, xlabel, target, path):
    keys = sorted(values, key=float)
    fig, ax = plt.subplots(figsize=(6, 3.5))
    ax.semilogy([float(k) for k in keys], [values[k] for k in keys], "o-", label="network")
    ax.axhline(target, color="r", ls="--", label=f"target {target} %")
    ax.set(title=title, xlabel=xlabel, ylabel="pre-emphasised ESR (%)")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    _save(fig, path)


def _plot_grid(values, title, path):
    gains = sorted({float(k.split(",")[0]) for k in values})
    tones = sorted({float(k.split(",")[1]) for k in values})
    grid = np.array([[values[f"{g:.2f},{t:.2f}"] for t in tones] for g in gains])
    fig, ax = plt.subplots(figsize=(5.5, 4.5))
    im = ax.imshow(grid, origin="lower", cmap="viridis")
    ax.set_xticks(range(len(tones)), [f"{t:.2f}" for t in tones])
    ax.set_yticks(range(len(gains)), [f"{g:.2f}" for g in gains])
    ax.set(title=title, xlabel="Tone", ylabel="Gain")
    for i in range(len(gains)):
        for j in range(len(tones)):
            ax.text(j, i, f"{grid[i, j]:.2f}", ha="center", va="center", color="w", fontsize=8)
    fig.colorbar(im, label="ESR (%)")
    _save(fig, path)


def _plot_spectra(sine, path):
    fig, axes = plt.subplots(len(sine), 1, figsize=(7, 2.2 * len(sine)), sharex=True)
    axes = np.atleast_1d(axes)
    for ax, (key, curves) in zip(axes, sine.items()):
        freqs = np.fft.rfftfreq(16384, 1 / SAMPLE_RATE)
        ax.plot(freqs, curves["circuit"], label="circuit", lw=1.2)
        ax.plot(freqs, curves["network"], label="networks", lw=0.8, ls="--")
        g, t = key.split(",")
        ax.set(xscale="log", xlim=(100, 22050), ylim=(-140, 10), ylabel="dB re 1 V",
               title=f"1 kHz, 0.3 V peak: Gain {g}, Tone {t}")
        ax.grid(True, alpha=0.3)
        ax.legend(loc="upper right")
    axes[-1].set_xlabel("frequency (Hz)")
    _save(fig, path)


def _plot_history(histories, path):
    fig, ax = plt.subplots(figsize=(7, 4))
    for name, history in histories.items():
        minutes = [h["minutes"] for h in history]
        ax.semilogy(minutes, [100 * h["train"] for h in history], lw=0.8, label=f"{name} training loss")
        ax.semilogy(minutes, [100 * h["val_max"] for h in history], lw=1.2,
                    label=f"{name} held-out, worst setting")
    ax.set(xlabel="training time (min)", ylabel="ESR (%)", title="Training")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    _save(fig, path)


def _table(values, label, target):
    rows = [f"| {label} | ESR (%) | within {target} % |", "|---|---|---|"]
    for k in sorted(values, key=lambda s: [float(v) for v in s.split(",")]):
        rows.append(f"| {k} | {values[k]:.3f} | {'yes' if values[k] <= target else 'no'} |")
    return "\n".join(rows)


def _passage_table(passages):
    names = list(next(iter(passages.values())))
    rows = ["| Gain | " + " | ".join(names) + " |", "|---" * (len(names) + 1) + "|"]
    for k in sorted(passages, key=float):
        rows.append(f"| {k} | " + " | ".join(f"{100 * passages[k][n]:.3f}" for n in names) + " |")
    return "\n".join(rows)


def _tone_response_table(tones):
    freqs = [100, 1000, 2000, 4000, 8000]
    rows = ["| Tone | " + " | ".join(f"{f} Hz" for f in freqs) + " |", "|---" * (len(freqs) + 1) + "|"]
    for t in tones:
        rows.append(f"| {t:.2f} | " + " | ".join(f"{v:.2f}" for v in tone_filter.response_db(t, freqs)) + " |")
    return "\n".join(rows)


def plugin_chain(binary, store, template=RENDER_TEMPLATE, log=print):
    """ESR of the plug-in's render tool per host rate: against the circuit,
    and against its own render at the model rate (the rate conversion's share)."""
    x = store.pedal_input()
    out, direct = {}, {}
    with tempfile.TemporaryDirectory(prefix="grindle") as tmp:
        for rate in HOST_RATES:
            for g, t in store.sizes.pedal_grid:
                y = plugin_checks.render(binary, template, g, t, x, rate, tmp)
                direct.setdefault((g, t), y)
                out[f"{rate}|{g:.2f},{t:.2f}"] = {
                    "circuit": _aligned_esr(y, store.pedal(g, t)),
                    "conversion": _aligned_esr(y, direct[(g, t)]) if rate != SAMPLE_RATE else None}
            log(f"grindle-render at {rate} Hz measured")
    return out


def _aligned_esr(y, reference, max_lag=16):
    """Best ESR over small delays: resampling mode adds a few samples."""
    n = min(len(y), len(reference)) - max_lag
    return min(losses.esr(y[lag: lag + n], reference[:n]) for lag in range(max_lag + 1))


def write(evaluation, histories, refits, plugin, report_dir, report_path, smoke, checks=None,
          alias=None):
    os.makedirs(report_dir, exist_ok=True)
    rel = os.path.relpath(report_dir, os.path.dirname(report_path))
    drive, tone, pedal = (_percent(evaluation[k]) for k in ("drive", "tone", "pedal"))
    _plot_setting_curve(drive, "Drive network alone, held-out audio", "Gain", TARGETS["drive"],
                        os.path.join(report_dir, "drive_esr.png"))
    _plot_setting_curve(tone, "Tone network alone, held-out audio", "Tone", TARGETS["tone"],
                        os.path.join(report_dir, "tone_esr.png"))
    if len(pedal) > 1:
        _plot_grid(pedal, "Both networks against the whole circuit (44100 Hz)",
                   os.path.join(report_dir, "pedal_esr.png"))
    _plot_spectra(evaluation["sine"], os.path.join(report_dir, "sine_spectra.png"))
    if histories:
        _plot_history(histories, os.path.join(report_dir, "training.png"))
    lines = [
        "# The trained networks: error report",
        "",
        "Generated by `python3 -m tools.model.pipeline --stage report`"
        + (" (smoke run: numbers meaningless)" if smoke else "") + ".",
        "All errors are the error-to-signal ratio after the pre-emphasis 1 - 0.85 z^-1, on held-out",
        "audio that training never sees, with the networks loaded back from the exported blobs and run",
        "from a zero state over whole sequences (guitar at several levels, loud passages first, a quiet",
        "passage, a sine sweep and noise bursts).",
        "Every figure here comes from this run; what the figures mean, what was tried and why is",
        "written by hand in [NOTES.md](NOTES.md).",
        "",
        "## Drive network alone",
        "",
        "Input: the held-out corpus; reference: the clipping stage in ngspice at each Gain.",
        "",
        f"![drive]({rel}/drive_esr.png)",
        "",
        _table(drive, "Gain", TARGETS["drive"]),
        "",
    ]
    if evaluation.get("drive_passages"):
        lines += [
            "The same, by passage (ESR of each passage against its own reference, %):",
            "",
            _passage_table(evaluation["drive_passages"]),
            "",
        ]
    lines += [
        "## Tone network alone",
        "",
        "Input: the circuit's clipping-stage output (its Gain changing between passages);",
        "reference: the exact linear model of the tone and volume stage at each Tone, Level at",
        "maximum (`tone_filter.py`, checked against ngspice by `--stage check-tone`).",
        "",
        f"![tone]({rel}/tone_esr.png)",
        "",
        _table(tone, "Tone", TARGETS["tone"]),
        "",
        "Gain of the tone and volume stage (dB, from its exact model) along the Tone knob,",
        "the pot's track linear:",
        "",
        _tone_response_table(sorted(float(k) for k in tone)),
        "",
        "## Both networks chained, in Python, at 44100 Hz",
        "",
        "Drive network, then tone network, as the plug-in runs them with the knobs held still and",
        "Level at 1, against the whole pedal: the clipping stage in ngspice, then the tone stage's",
        "exact model.",
        "",
    ]
    if len(pedal) > 1:
        lines += [f"![pedal]({rel}/pedal_esr.png)", ""]
    lines += [
        _table(pedal, "Gain, Tone", TARGETS["pedal"]),
        "",
        "## The plug-in itself (grindle-render) at 44100, 48000 and 96000 Hz",
        "",
    ]
    if plugin:
        lines += ["Held-out audio resampled to the host rate, rendered by grindle-render, resampled back",
                  "to 44100 Hz and aligned (up to 16 samples) before comparing with the circuit.", "",
                  "The last column is the rate conversion's own share: the render at the host rate",
                  "against the plug-in's own render at 44100 Hz, where it runs the networks directly.", "",
                  f"| Host rate | Gain, Tone | ESR (%) | within {TARGETS['pedal']} % | conversion alone (%) |",
                  "|---|---|---|---|---|"]
        for key, value in plugin.items():
            rate, setting = key.split("|")
            within = "yes" if 100 * value["circuit"] <= TARGETS["pedal"] else "no"
            share = "-" if value["conversion"] is None else f"{100 * value['conversion']:.3f}"
            lines.append(f"| {rate} | {setting} | {100 * value['circuit']:.3f} | {within} | {share} |")
    else:
        lines += ["Not measured in this run: give `--stage report --grindle-render PATH` the built",
                  "render tool to fill in this section."]
    if checks:
        lines += [""] + plugin_checks.report_lines(checks, report_dir, rel)
    if alias:
        lines += [""] + aliasing.report_lines(alias)
    rest = evaluation["rest"]
    lines += [
        "",
        "## Silence in",
        "",
        "Output of both networks chained after a second of silence, from a zero state.",
        "",
        f"| Gain, Tone | output (V) | within {REST_TARGET:g} V |",
        "|---|---|---|",
    ]
    lines += [f"| {k} | {v:+.6f} | {'yes' if abs(v) <= REST_TARGET else 'no'} |" for k, v in rest.items()]
    lines += [
        "",
        "## Spectra of a 1 kHz sine",
        "",
        f"![spectra]({rel}/sine_spectra.png)",
        "",
        "## Training",
        "",
    ]
    if histories:
        lines += [f"![training]({rel}/training.png)", ""]
    else:
        lines += ["No training ran in the work directory this report was made from.", ""]
    for name, history in histories.items():
        if history:
            last = history[-1]
            scored = [h for h in history if "score" in h] or history
            best = min(scored, key=lambda h: h.get("score", h["val_max"]))
            even = (f", even-order ratio {100 * best['val_even_max']:.4f} %"
                    if "val_even_max" in best else "")
            low = (f", below-150-Hz ratio {100 * best['val_low_max']:.3f} %"
                   if "val_low_max" in best else "")
            lines.append(f"- {name}: {last['minutes']:.1f} min of training; its best check (minute "
                         f"{best['minutes']:.1f}): worst-setting ESR {100 * best['val_max']:.3f} %{even}{low} "
                         f"(quick check on half-second pieces).")
    for name, record in refits.items():
        trained, refitted = record["trained"], record["refitted"]
        kept = "kept" if record["kept"] else "not kept, the network is exported as trained"
        lines.append(f"- {name}: output layer refitted by least squares at export ({kept}): worst-setting ESR "
                     f"{100 * trained['worst']:.3f} -> {100 * refitted['worst']:.3f} %, even-order ratio "
                     f"{100 * trained['even']:.4f} -> {100 * refitted['even']:.4f} %, below-150-Hz ratio "
                     f"{100 * trained['low']:.3f} -> {100 * refitted['low']:.3f} %, spread of the resting "
                     f"output along the knob {1e3 * trained['rest_spread']:.3f} -> "
                     f"{1e3 * refitted['rest_spread']:.3f} mV (same quick check).")
    with open(report_path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_section(report_path, lines):
    """Puts a section (lines, the first its "## " title) at the end of the report in place of the
    one of the same title: figures another stage measures, kept beside the pipeline's."""
    with open(report_path) as f:
        old = f.read().split("\n")
    if lines[0] in old:
        start = old.index(lines[0])
        end = next((i for i in range(start + 1, len(old)) if old[i].startswith("## ")), len(old))
        old = old[:start] + old[end:]
    while old and not old[-1]:
        old.pop()
    with open(report_path, "w") as f:
        f.write("\n".join(old + [""] + lines).rstrip("\n") + "\n")


def _per_network(workdir, pattern):
    out = {}
    for name in ("drive", "tone"):
        path = os.path.join(workdir, pattern.format(name))
        if os.path.exists(path):
            with open(path) as f:
                out[name] = json.load(f)
    return out


def load_refits(workdir):
    return _per_network(workdir, "refit_{}.json")


def load_histories(workdir):
    return _per_network(workdir, os.path.join("train_{}", "history.json"))
