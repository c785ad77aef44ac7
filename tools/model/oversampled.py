#!/usr/bin/python3
"""The drive network run at four times the model rate, between the half-band
filters of halfband.py and behind the input couplings of coupling.py,
hearing the current into the clipping stage's ground leg (ground_leg.py)
and adding its output to the op-amp's + input, trained on the clipping
stage simulated at four times the model rate and
band-limited back to it: its output, brought down to the model rate, has
nothing to fold back but what the network itself puts above the raised
rate's Nyquist.

Run from the repository's root:

    /usr/bin/python3 -m tools.model.oversampled --stage render
    /usr/bin/python3 -m tools.model.oversampled --stage train --minutes 90
    /usr/bin/python3 -m tools.model.oversampled --stage export [--install]
    /usr/bin/python3 -m tools.model.oversampled --stage fit-tone [--blobs DIR] [--install]   # its own tone network
    /usr/bin/python3 -m tools.model.oversampled --stage measure --grindle-render PATH
    /usr/bin/python3 -m tools.model.oversampled --stage floor   # why four times the rate

Training starts from the committed oversampled network of its size (from random weights for a
size there is none of, or from --start) and can run while the renders are still being made (it
takes each in as it appears). Blobs go to
WORKDIR/export_x4 until --stage export --install writes resources/.
"""

import argparse
import json
import os
import tempfile
import time

import numpy as np

from . import (aliasing, bandlimit, blob, coupling, export, ground_leg, halfband, linear_fit, losses,
               plugin_checks, renders, report, stages, tone_filter)
from .loaded import Loaded
from .networks import StageNetwork
from .trainer import EVEN_WEIGHT, Trainer

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def drive_x4(hidden):
    return stages.Network("drive_x4", hidden, f"ts808_clip0_gru{hidden}_x4.bin", "drive_x4_reference.f32",
                          stages.DRIVE.input_scale, stages.DRIVE.conditioning_values)


# The network the plug-in runs at four times the rate; --hidden trains candidates of other sizes.
DRIVE_X4 = drive_x4(16)
# Simulating at four times the rate costs about 6.5 s of one core per second
# of loud audio: a 4 s stretch of each training input per Gain, and the
# held-out corpus whole at three Gains.
WINDOW_SECONDS = 4.0
VAL_GAINS = (0.0, 0.5, 1.0)
LEARNING_RATES = (1e-3, 2e-5)
# The clipping stage's input couplings (two corners near 16 Hz, 10 ms each) take longer than the
# usual 23 ms to settle from rest: a network that must settle within it has to get the bass wrong.
WARM_UP = 4096
# Host rates of the whole-chain figures: the model rate and the first resampled one.
CHAIN_RATES = (44100, 48000)
# The grid's corners and centre: the whole 5 x 5 grid through the plug-in twice over takes more
# than this machine's share of an evening.
MEASURED_SETTINGS = ((0.0, 0.0), (0.0, 1.0), (0.5, 0.5), (1.0, 0.0), (1.0, 1.0))


def log(message):
    print(time.strftime("%H:%M:%S"), message, flush=True)


def store(workdir, jobs=2):
    sizes = renders.Sizes(False)
    sizes.band_limited_window_seconds = WINDOW_SECONDS
    return renders.Renders(workdir, sizes, log, band_limited=True, jobs=jobs)


def render(store):
    for g in VAL_GAINS:
        store.clip("val", g)
    for g in renders._coarse_to_fine(store.sizes.drive_grid):
        for split in stages.DRIVE_SPLITS:
            store.clip(split, g)


def stage_input(x):
    """Model-rate audio x as the drive stage takes it, at four times the rate, (T, 2): what the
    network hears, the current into the ground leg, and what its output is added to, the op-amp's
    + input (x brought up as the engine brings it, then through the input couplings)."""
    plus = coupling.apply(halfband.up(x))
    return np.stack([ground_leg.apply(plus), plus], -1)


def entry(store, split, g):
    """(Gain, input at four times the rate, target at the model rate delayed as
    the filters delay)."""
    x = store.corpus("val")[0] if split == "val" else store.clip_input(split, g)
    y = store.clip(split, g)
    if len(y) != len(x):
        raise SystemExit(f"{store.dir}: the {split} render at Gain {g:.2f} holds {len(y)} samples where its "
                         f"input has {len(x)}: rendered for other stretches; render again (--stage render)")
    return g, stage_input(x), halfband.delayed(y)


def drive_stage(store, wait_for_renders=True, low_weight=stages.LOW_WEIGHT, warm_up=WARM_UP,
                even_weight=EVEN_WEIGHT):
    def available():
        return [entry(store, split, g) for split in stages.DRIVE_SPLITS
                for g in store.sizes.drive_grid if store.has_clip(split, g)]

    # Both ends of the knob before starting, so that the first minutes pull towards neither.
    first = [(split, g) for split in stages.DRIVE_SPLITS for g in (0.0, 1.0)]
    first += [("val", g) for g in VAL_GAINS]
    while wait_for_renders and not all(store.has_clip(split, g) for split, g in first):
        time.sleep(10)
    stage = stages.Stage("drive_x4", DRIVE_X4.hidden, DRIVE_X4.input_scale, (0.0, -1.0), available(),
                         [entry(store, "val", g) for g in VAL_GAINS], window=stages.DRIVE_WINDOW,
                         low_weight=low_weight, spurious_weight=stages.SPURIOUS_WEIGHT,
                         refresh=available, ratio=halfband.RATIO, down=halfband.TorchDown(), warm_up=warm_up,
                         even_weight=even_weight)
    return stage


TONE_X4 = stages.Network("tone_x4", stages.TONE.hidden, "ts808_tone_gru16_x4.bin", "tone_x4_reference.f32",
                         stages.TONE.input_scale, stages.TONE.conditioning_values, odd=True)


# The drive network's way down passes what it makes up to the model rate's Nyquist, where ideal
# converters stop from 20 kHz: fitted there too, the tone network stops it as they do. At the
# weight of what the drive network puts there the fit gives up too much below 20 kHz (held-out
# 1.0 % at Tone 0, against 0.5 % without the band): it counts a tenth of that.
TONE_FREQUENCIES = np.concatenate([linear_fit.FREQUENCIES, np.linspace(20000.0, 22000.0, 11)[1:]])
CONVERTER_BAND_WEIGHT = 0.1
# The band takes the fit longer to settle than the shipped tone network's.
TONE_REFINEMENTS = 120


def tone_response(c, w):
    """The tone stage at conditioning c heard through ideal converters, at angular frequencies w."""
    return tone_filter.band_limited_response(1.0 - c, w, bandlimit.OVERSAMPLE) * bandlimit.converter_response(w)


def tone_training_inputs(store):
    return [store.clip(split, g) for split in stages.TRAINING_SPLITS for g in store.sizes.drive_grid] + [
        store.broadband()]


def fit_tone(store, directory, drive_dir):
    """A tone network for the four-times stage, fitted as the shipped one is
    (linear_fit.py) but to the stage heard through ideal converters rather
    than to its model for an input linear between samples at the model rate,
    whose droop the shipped one learned, each frequency weighed by what the
    drive network in drive_dir gives it; written with its reference rows."""
    drive = OversampledDrive(drive_dir)
    heard = [drive.run([store.clip_input(split, g) for g in store.sizes.drive_grid], store.sizes.drive_grid)
             for split in stages.TRAINING_SPLITS]
    log("tone_x4: the drive network's output on the training inputs worked out")
    weight = linear_fit.weights([y for rows in heard for y in rows] + [store.broadband()], TONE_FREQUENCIES)
    weight[:, TONE_FREQUENCIES > bandlimit.PASS_HZ] *= CONVERTER_BAND_WEIGHT
    net = linear_fit.fit(tone_response, TONE_X4.hidden, TONE_X4.input_scale, stages.TONE_OFFSET, weight, log,
                         refinements=TONE_REFINEMENTS, frequencies=TONE_FREQUENCIES)
    ToneExporter(store, directory)(net)


class ToneExporter:
    """The four-times stage's tone network and its reference rows into directory."""

    def __init__(self, store, directory):
        self.store, self.directory = store, directory

    def __call__(self, net, per_setting=None):
        os.makedirs(self.directory, exist_ok=True)
        inputs = export.reference_inputs(self.store.clip("val", 1.0), stages.REFERENCE_START,
                                         TONE_X4.conditioning_values)
        drift, mismatch = export.export(net, os.path.join(self.directory, TONE_X4.blob_name),
                                        os.path.join(self.directory, TONE_X4.reference_name), inputs)
        worst = "" if per_setting is None else f"worst {max(per_setting) * 100:.3f} %, "
        log(f"tone_x4: exported ({worst}round trip {drift:.1e}, step by step {mismatch:.1e})")


def tone_alone(store, blob_dir):
    """Held-out ESR per Tone of the shipped tone network and of the four-times stage's, against the
    tone stage through ideal converters, on the band-limited clipping stage's output: {tone: [shipped,
    four-times]} in per cent."""
    nets = (Loaded(stages.TONE, os.path.join(REPO, "resources")), Loaded(TONE_X4, blob_dir))
    out = {}
    for i, t in enumerate(store.sizes.tone_grid):
        x = store.tone_input(i)
        target = bandlimit.tone(x, t)
        out[f"{t:.2f}"] = [100 * losses.esr(net.run(x[None], [1.0 - t])[0], target) for net in nets]
    return out


def starting_drive(stage, path=None):
    """The network training starts from: path's blob, else the committed
    oversampled network of its size; None (a random one) for a size none has.
    The base path's drive network hears the + input itself: no start for one
    that hears the ground leg."""
    if path is None:
        path = os.path.join(REPO, "resources", DRIVE_X4.blob_name)
    if not os.path.exists(path):
        return None
    values = blob.read(path, DRIVE_X4.hidden)
    return StageNetwork.from_blob(values, DRIVE_X4.hidden, stage.input_scale, stage.input_offset)


class Exporter:
    """Blob and reference rows (the held-out corpus at four times the rate) into directory."""

    def __init__(self, store, directory):
        self.store, self.directory = store, directory

    def __call__(self, net, per_setting):
        net, before, after = stages.trim_rest(net)
        os.makedirs(self.directory, exist_ok=True)
        inputs = export.reference_inputs(stage_input(self.store.corpus("val")[0])[:, 0],
                                         halfband.RATIO * stages.REFERENCE_START,
                                         DRIVE_X4.conditioning_values)
        drift, mismatch = export.export(net, os.path.join(self.directory, DRIVE_X4.blob_name),
                                        os.path.join(self.directory, DRIVE_X4.reference_name), inputs)
        log(f"drive_x4: exported (worst {max(per_setting) * 100:.3f} %, resting output "
            f"{before.min():+.2e}..{before.max():+.2e} V trimmed to {after.min():+.2e}..{after.max():+.2e} V, "
            f"round trip {drift:.1e}, step by step {mismatch:.1e})")


class OversampledDrive:
    """The drive stage as the engine runs it oversampled, in NumPy: up, the
    network at four times the rate, down, with the filters' delay taken out."""

    def __init__(self, blob_dir):
        self.network = Loaded(DRIVE_X4, blob_dir)

    def run(self, audio, conditioning):
        """audio (batch, time), conditioning (batch,): every row at once."""
        heard, plus = np.moveaxis(np.stack([stage_input(x) for x in np.asarray(audio)]), -1, 0)
        y = np.stack([halfband.down(row) for row in self.network.run(heard, conditioning) + plus])
        return np.concatenate([y[:, halfband.LATENCY:], np.zeros((len(y), halfband.LATENCY), y.dtype)], -1)


def drive_alone(store, blob_dir):
    """Held-out ESR of the shipped drive network and of the oversampled one
    (brought down to the model rate), both against the band-limited clipping
    stage, per held-out Gain: (shipped, oversampled) in per cent."""
    x = store.corpus("val")[0]
    shipped, over = Loaded(stages.DRIVE, os.path.join(REPO, "resources")), OversampledDrive(blob_dir)
    out = {}
    for g in VAL_GAINS:
        target = store.clip("val", g)
        out[f"{g:.2f}"] = [100 * losses.esr(net.run(x[None], [g])[0], target) for net in (shipped, over)]
    return out


def references(args):
    """The circuit renders that measure compares with, plain and band-limited;
    they need no network, so they can be made while training runs."""
    plain = renders.Renders(args.workdir, renders.Sizes(False), log, jobs=args.jobs)
    band_limited = store(args.workdir, args.jobs)
    aliasing.table(plain, band_limited, log=log, all_band_limited=True)
    for g in sorted({g for g, _ in MEASURED_SETTINGS}):
        plain.pedal(g, 0.5)
        band_limited.pedal(g, 0.5)
        audio = plugin_checks.test_signal()
        for circuit in (plain, band_limited):
            circuit.through_pedal("checks", "the test signals", lambda: audio, g, 0.5)


def oversampled_aliasing(binary, template, blob_dir, tone_network, log):
    """The aliasing table's rows for the oversampled drive stage: the plug-in
    at both host rates and the networks in Python."""
    tones = aliasing.plan()
    nets = (OversampledDrive(blob_dir), tone_network)
    out = {s: {} for s in aliasing.PLUGIN_OVERSAMPLED + ("networks oversampled",)}
    for g, t in aliasing.SETTINGS:
        key = f"{g:.2f},{t:.2f}"
        for rate, source in zip(aliasing.HOST_RATES, aliasing.PLUGIN_OVERSAMPLED):
            out[source][key] = aliasing.plugin(binary, aliasing.oversampled(template), g, t, tones, rate)
        out["networks oversampled"][key] = aliasing.networks(*nets, g, t, tones)
        log(f"aliasing of the oversampled drive stage measured at Gain {g}, Tone {t}")
    return out


def chain(binary, template, plain, band_limited, rates, log):
    """Whole-chain ESR of the plug-in on the held-out audio at
    MEASURED_SETTINGS, each render against the circuit sampled and band-limited:
    {"rate|gain,tone": {"circuit": .., "band-limited": ..}}."""
    x = plain.pedal_input()
    out = {}
    with tempfile.TemporaryDirectory(prefix="grindle") as tmp:
        for rate in rates:
            for g, t in MEASURED_SETTINGS:
                y = plugin_checks.render(binary, template, g, t, x, rate, tmp)
                out[f"{rate}|{g:.2f},{t:.2f}"] = {
                    "circuit": report._aligned_esr(y, plain.pedal(g, t)),
                    "band-limited": report._aligned_esr(y, band_limited.pedal(g, t))}
            log(f"grindle-render at {rate} Hz measured")
    return out


def measure(args, blob_dir, paths):
    """Every figure of the report for the drive stages in paths ("default",
    "oversampled"), added to WORKDIR/oversampled.json, or for the oversampled
    stage alone to WORKDIR/oversampled_x4.json (so that both can run at once)."""
    plain = renders.Renders(args.workdir, renders.Sizes(False), log, jobs=args.jobs)
    band_limited = store(args.workdir, args.jobs)
    path = os.path.join(args.workdir, "oversampled.json" if "default" in paths else "oversampled_x4.json")
    result = json.load(open(path)) if os.path.exists(path) else {}

    def step(name, make):
        if name not in result:
            result[name] = make()
            with open(path, "w") as f:
                json.dump(result, f, indent=1)
            log(f"measured {name}")

    binary = args.grindle_render
    templates = {"default": args.render_template, "oversampled": aliasing.oversampled(args.render_template)}
    shipped = os.path.join(REPO, "resources")
    tone = Loaded(stages.TONE, shipped)
    if "default" in paths:
        step("aliasing", lambda: aliasing.table(plain, band_limited, binary, args.render_template,
                                                (Loaded(stages.DRIVE, shipped), tone), log,
                                                all_band_limited=True))
    if "oversampled" in paths:
        step("drive alone", lambda: drive_alone(band_limited, blob_dir))
        step("aliasing oversampled", lambda: oversampled_aliasing(binary, args.render_template, blob_dir,
                                                                  Loaded(TONE_X4, shipped), log))
    for name in paths:
        for suffix, circuit in (("", plain), (" band-limited", band_limited)):
            step(f"checks {name}{suffix}", lambda: plugin_checks.measure(binary, templates[name], circuit,
                                                                         MEASURED_SETTINGS, log))
        step(f"chain {name}", lambda: chain(binary, templates[name], plain, band_limited, CHAIN_RATES, log))
    return result


def floor_lines(result):
    """The faithful drive stage's aliasing per rate, as a table per level."""
    tones = [tuple(t) for t in result["tones"]]
    ratios = [k for k in result if k != "tones"]
    lines = ["Aliasing of a drive stage that copies the clipping stage exactly, run at",
             "1, 2, 4 or 8 times the model rate (the clipping stage simulated at that rate and",
             "band-limited back as the training renders are, then the tone stage's exact model; dB as above):", ""]
    for level in sorted({d for _, d in tones}):
        columns = [i for i, (_, d) in enumerate(tones) if d == level]
        lines += [f"{level:+.0f} dBFS:", "", "| Gain, Tone | rate | "
                  + " | ".join(f"{tones[i][0]:.0f} Hz" for i in columns) + " |",
                  "|---|---|" + "---|" * len(columns)]
        for key in result[ratios[0]]:
            lines += [f"| {key} | {r} x | " + " | ".join(f"{result[r][key][i]:.1f}" for i in columns) + " |"
                      for r in ratios]
        lines.append("")
    return lines


def _span(values, scale=1.0, digits=2):
    values = [scale * v for v in values]
    return f"{min(values):.{digits}f}..{max(values):.{digits}f}"


def _chain_rows(result, reference):
    """Whole-chain ESR per host rate, default against oversampled."""
    rows = []
    for rate in CHAIN_RATES:
        cells = []
        for name in ("default", "oversampled"):
            cells_here = [(v[reference], k.split("|")[1]) for k, v in result[f"chain {name}"].items()
                          if k.startswith(f"{rate}|")]
            cells.append(f"{_span([v for v, _ in cells_here], 100, 3)} (worst at {max(cells_here)[1]})")
        rows.append(f"| {rate} | " + " | ".join(cells) + " |")
    return rows


def _check_rows(result, suffix=""):
    """The report's sine, silence and sweep figures, default against oversampled, against the
    circuit sampled at 44100 Hz or (suffix " band-limited") band-limited."""
    def figures(checks):
        levels = [f"{d:+.0f}" for d in plugin_checks.SINE_DBFS]
        even = {d: [e["sine"][d]["plugin"]["even"] for e in checks.values()] for d in levels}
        rise = {d: [e["sine"][d]["plugin"]["low"] - e["sine"][d]["circuit"]["low"] for e in checks.values()]
                for d in levels}
        bands = list(zip(*[e["sweep"] for e in checks.values()]))
        return ([f"strongest even harmonic at {d} dBFS (dB)" for d in levels],
                [_span(even[d], digits=1) for d in levels],
                [f"below {plugin_checks.LOW_HZ:.0f} Hz over the circuit at {d} dBFS (dB)" for d in levels],
                [_span(rise[d], digits=1) for d in levels],
                [f"sweep {b} (%)" for b in plugin_checks.stretch_bands()],
                [_span(b, 100) for b in bands],
                ["largest output after the 0 dBFS sine (V)"],
                [f"{max(e['rest'] for e in checks.values()):.2e}"])
    before, after = figures(result[f"checks default{suffix}"]), figures(result[f"checks oversampled{suffix}"])
    rows = []
    for i in range(0, len(before), 2):
        rows += [f"| {name} | {a} | {b} |" for name, a, b in zip(before[i], before[i + 1], after[i + 1])]
    return rows


SECTION = "## The four-times drive stage: aliasing on steady sines and fidelity, both drive stages"


def report_lines(result):
    """The report's section on the oversampled drive stage, from measure's result."""
    alias = dict(result["aliasing"], **result["aliasing oversampled"])
    lines = aliasing.report_lines(alias)
    lines[0] = SECTION
    lines += ["Drive network alone on the held-out corpus, against the clipping stage band-limited",
              "(ESR %; the oversampled one brought down to the model rate by the engine's filters):", "",
              "| Gain | shipped drive network | oversampled drive network |", "|---|---|---|"]
    lines += [f"| {g} | {a:.3f} | {b:.3f} |" for g, (a, b) in result["drive alone"].items()]
    for reference, title in (("circuit", "circuit sampled at 44100 Hz"), ("band-limited", "circuit band-limited")):
        lines += ["", f"Whole plug-in on the held-out audio at the grid's corners and centre, against the {title}",
                  "(ESR %, grindle-render, aligned as above):", "",
                  "| host rate | default | oversampled |", "|---|---|---|"] + _chain_rows(result, reference)
    for suffix, title in (("", "sampled at 44100 Hz"), (" band-limited", "band-limited")):
        lines += ["", "The sines, silence and sweep of the plug-in checks at the grid's corners and centre",
                  f"(range over them; the circuit {title}):", "",
                  "| figure | default | oversampled |", "|---|---|---|"] + _check_rows(result, suffix)
    return lines + [""]


def install(out, network):
    """network's blob and reference rows from out into the tree."""
    for name, where in ((network.blob_name, "resources"),
                        (network.reference_name, os.path.join("tests", "data", "model"))):
        os.replace(os.path.join(out, name), os.path.join(REPO, where, name))


def main():
    global DRIVE_X4
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--stage", choices=["render", "train", "fit-tone", "export", "references", "measure", "report", "floor"], required=True)
    parser.add_argument("--workdir", default=os.path.join(HERE, "work"))
    parser.add_argument("--minutes", type=float, default=90.0)
    parser.add_argument("--batch", type=int, default=64)
    parser.add_argument("--jobs", type=int, default=2, help="ngspice processes at a time")
    parser.add_argument("--learning-rates", type=float, nargs=2, default=LEARNING_RATES)
    parser.add_argument("--grindle-render", default=None, help="the built render tool")
    parser.add_argument("--render-template", default=report.RENDER_TEMPLATE)
    parser.add_argument("--blobs", default=None, help="where the oversampled drive blob is "
                                                      "(default WORKDIR/export_x4)")
    parser.add_argument("--paths", nargs="+", choices=["default", "oversampled"],
                        default=["default", "oversampled"], help="drive stages to measure")
    parser.add_argument("--start", default=None, help="blob to start training from (default: the "
                                                      "committed oversampled network)")
    parser.add_argument("--low-weight", type=float, default=stages.LOW_WEIGHT,
                        help="weight of the below-150-Hz term in training and in choosing the network")
    parser.add_argument("--warm-up", type=int, default=WARM_UP,
                        help="model-rate samples each training excerpt runs before its loss counts")
    parser.add_argument("--even-weight", type=float, default=EVEN_WEIGHT,
                        help="weight of the even-order term in training and in choosing the network")
    parser.add_argument("--hidden", type=int, default=DRIVE_X4.hidden,
                        help="size of the drive network at four times the rate")
    parser.add_argument("--write", action="store_true", help="report: also into REPORT.md, in place of "
                                                             "the section an earlier report wrote")
    parser.add_argument("--install", action="store_true",
                        help="export into resources/ and tests/data/model/")
    args = parser.parse_args()
    import torch

    DRIVE_X4 = drive_x4(args.hidden)
    torch.set_num_threads(1)
    s = store(args.workdir, args.jobs)
    out = os.path.join(args.workdir, "export_x4")
    if args.stage == "render":
        render(s)
    elif args.stage == "fit-tone":
        fit_tone(s, out, args.blobs or out)
        print(json.dumps(tone_alone(s, out), indent=1))
        if args.install:
            install(out, TONE_X4)
    elif args.stage == "references":
        references(args)
    elif args.stage == "floor":
        path = os.path.join(args.workdir, "floor.json")
        if not os.path.exists(path):
            with open(path, "w") as f:
                json.dump(aliasing.floor(jobs=args.jobs, log=log), f, indent=1)
        with open(path) as f:
            print("\n".join(floor_lines(json.load(f))))
    elif args.stage == "measure":
        measure(args, args.blobs or out, args.paths)
    elif args.stage == "report":
        result = {}
        for name in ("oversampled.json", "oversampled_x4.json"):
            if os.path.exists(os.path.join(args.workdir, name)):
                with open(os.path.join(args.workdir, name)) as f:
                    result.update(json.load(f))
        lines = report_lines(result)
        print("\n".join(lines))
        if args.write:
            report.write_section(os.path.join(HERE, "REPORT.md"), lines)
    elif args.stage == "train":
        stage = drive_stage(s, low_weight=args.low_weight, warm_up=args.warm_up, even_weight=args.even_weight)
        trainer = Trainer(stage, args.workdir, args.minutes, args.batch, log, Exporter(s, out),
                          start=starting_drive(stage, args.start), learning_rates=tuple(args.learning_rates))
        trainer.run()
    else:
        stage = drive_stage(s, wait_for_renders=False)
        trainer = Trainer(stage, args.workdir, 0.0, args.batch, log)
        per, _, _ = trainer.validate()
        trainer.net.load_state_dict(trainer.best_network().state_dict())
        per, _, _ = trainer.validate()
        Exporter(s, out)(trainer.net, per)
        if args.install:
            install(out, DRIVE_X4)
    log("done")


if __name__ == "__main__":
    main()
