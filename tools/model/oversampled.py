#!/usr/bin/python3
"""The drive network run at twice the model rate, between the half-band
filters of halfband.py, trained on the clipping stage simulated at four
times the model rate and band-limited back to it: its output, brought down
to the model rate, has nothing to fold back but what the network itself
puts above the doubled rate's Nyquist.

    /usr/bin/python3 tools/model/oversampled.py --stage render
    /usr/bin/python3 tools/model/oversampled.py --stage train --minutes 90
    /usr/bin/python3 tools/model/oversampled.py --stage export [--install]
    /usr/bin/python3 tools/model/oversampled.py --stage measure --grindle-render PATH

Training starts from the shipped drive network and can run while the
renders are still being made (it takes each in as it appears). Blobs go to
WORKDIR/export_x2 until --stage export --install writes resources/.
"""

import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

import aliasing  # noqa: E402
import blob  # noqa: E402
import export  # noqa: E402
import halfband  # noqa: E402
import losses  # noqa: E402
import plugin_checks  # noqa: E402
import renders  # noqa: E402
import report  # noqa: E402
import stages  # noqa: E402
from loaded import Loaded  # noqa: E402
from networks import StageNetwork  # noqa: E402
from trainer import Trainer  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
DRIVE_X2 = stages.Network("drive_x2", stages.DRIVE.hidden, "ts808_clip0_gru32_x2.bin",
                          "drive_x2_reference.f32", stages.DRIVE.input_scale,
                          stages.DRIVE.conditioning_values)
# Simulating at four times the rate costs about 6.5 s of one core per second
# of loud audio: a 2 s stretch of each training input per Gain, and the
# held-out corpus whole at three Gains.
WINDOW_SECONDS = 2.0
VAL_GAINS = (0.0, 0.5, 1.0)
LEARNING_RATES = (1e-3, 2e-5)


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


def entry(store, split, g):
    """(Gain, input at twice the rate, target at the model rate delayed as
    the filters delay)."""
    x = store.corpus("val")[0] if split == "val" else store.clip_input(split, g)
    return g, halfband.up(x), halfband.delayed(store.clip(split, g))


def drive_stage(store, wait_for_renders=True):
    def available():
        return [entry(store, split, g) for split in stages.DRIVE_SPLITS
                for g in store.sizes.drive_grid if store.has_clip(split, g)]

    # Both ends of the knob before starting, so that the first minutes pull towards neither.
    first = [(split, g) for split in stages.DRIVE_SPLITS for g in (0.0, 1.0)]
    first += [("val", g) for g in VAL_GAINS]
    while wait_for_renders and not all(store.has_clip(split, g) for split, g in first):
        time.sleep(10)
    stage = stages.Stage("drive_x2", DRIVE_X2.hidden, DRIVE_X2.input_scale, (0.0, -1.0), available(),
                         [entry(store, "val", g) for g in VAL_GAINS], window=stages.DRIVE_WINDOW,
                         low_weight=stages.LOW_WEIGHT, spurious_weight=stages.SPURIOUS_WEIGHT,
                         ratio=halfband.RATIO, down=halfband.TorchDown())
    stage.refresh = available
    return stage


def shipped_drive(stage):
    values = blob.read(os.path.join(REPO, "resources", stages.DRIVE.blob_name), stages.DRIVE.hidden)
    return StageNetwork.from_blob(values, stages.DRIVE.hidden, stage.input_scale, stage.input_offset)


class Exporter:
    """Blob and reference rows (the held-out corpus at twice the rate) into directory."""

    def __init__(self, store, directory):
        self.store, self.directory = store, directory

    def __call__(self, net, per_setting):
        net, before, after = stages.trim_rest(net)
        os.makedirs(self.directory, exist_ok=True)
        inputs = export.reference_inputs(halfband.up(self.store.corpus("val")[0]),
                                         halfband.RATIO * stages.REFERENCE_START,
                                         DRIVE_X2.conditioning_values)
        drift, mismatch = export.export(net, os.path.join(self.directory, DRIVE_X2.blob_name),
                                        os.path.join(self.directory, DRIVE_X2.reference_name), inputs)
        log(f"drive_x2: exported (worst {max(per_setting) * 100:.3f} %, resting output "
            f"{before.min():+.2e}..{before.max():+.2e} V trimmed to {after.min():+.2e}..{after.max():+.2e} V, "
            f"round trip {drift:.1e}, step by step {mismatch:.1e})")


class OversampledDrive:
    """The drive stage as the engine runs it oversampled, in NumPy: up, the
    network at twice the rate, down, with the filters' delay taken out."""

    def __init__(self, blob_dir):
        self.network = Loaded(DRIVE_X2, blob_dir)

    def run(self, audio, conditioning):
        out = []
        for x, c in zip(np.asarray(audio), np.asarray(conditioning)):
            y = halfband.down(self.network.run(halfband.up(x)[None], [c])[0])
            out.append(np.concatenate([y[halfband.LATENCY:], np.zeros(halfband.LATENCY, y.dtype)]))
        return np.stack(out)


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


def measure(args, blob_dir):
    """Every figure of the report for both drive stages, into WORKDIR/oversampled.json."""
    plain = renders.Renders(args.workdir, renders.Sizes(False), log, jobs=args.jobs)
    band_limited = store(args.workdir, args.jobs)
    path = os.path.join(args.workdir, "oversampled.json")
    result = json.load(open(path)) if os.path.exists(path) else {}

    def step(name, make):
        if name not in result:
            result[name] = make()
            with open(path, "w") as f:
                json.dump(result, f, indent=1)
            log(f"measured {name}")

    template, binary = args.render_template, args.grindle_render
    tone = Loaded(stages.TONE, os.path.join(REPO, "resources"))
    step("drive alone", lambda: drive_alone(band_limited, blob_dir))
    step("aliasing", lambda: aliasing.table(
        plain, band_limited, binary, template, (Loaded(stages.DRIVE, os.path.join(REPO, "resources")), tone),
        log, oversampled_nets=(OversampledDrive(blob_dir), tone), all_band_limited=True))
    for name, t in (("default", template), ("oversampled", aliasing.oversampled(template))):
        step(f"plug-in {name}", lambda: report.plugin_chain(binary, plain, t, log))
        step(f"plug-in {name} band-limited", lambda: report.plugin_chain(binary, band_limited, t, log))
        step(f"checks {name}", lambda: plugin_checks.measure(binary, t, plain, plain.sizes.pedal_grid, log))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--stage", choices=["render", "train", "export", "measure"], required=True)
    parser.add_argument("--workdir", default=os.path.join(HERE, "work"))
    parser.add_argument("--minutes", type=float, default=90.0)
    parser.add_argument("--batch", type=int, default=64)
    parser.add_argument("--jobs", type=int, default=2, help="ngspice processes at a time")
    parser.add_argument("--learning-rates", type=float, nargs=2, default=LEARNING_RATES)
    parser.add_argument("--grindle-render", default=None, help="the built render tool")
    parser.add_argument("--render-template", default=report.RENDER_TEMPLATE)
    parser.add_argument("--blobs", default=None, help="where the oversampled drive blob is "
                                                      "(default WORKDIR/export_x2)")
    parser.add_argument("--install", action="store_true",
                        help="export into resources/ and tests/data/model/")
    args = parser.parse_args()
    import torch

    torch.set_num_threads(1)
    s = store(args.workdir, args.jobs)
    out = os.path.join(args.workdir, "export_x2")
    if args.stage == "render":
        render(s)
    elif args.stage == "measure":
        measure(args, args.blobs or out)
    elif args.stage == "train":
        stage = drive_stage(s)
        trainer = Trainer(stage, args.workdir, args.minutes, args.batch, log, Exporter(s, out),
                          start=shipped_drive(stage), learning_rates=tuple(args.learning_rates))
        trainer.run()
    else:
        stage = drive_stage(s, wait_for_renders=False)
        trainer = Trainer(stage, args.workdir, 0.0, args.batch, log)
        per, _, _ = trainer.validate()
        trainer.net.load_state_dict(trainer.best_network().state_dict())
        per, _, _ = trainer.validate()
        Exporter(s, out)(trainer.net, per)
        if args.install:
            for name, where in ((DRIVE_X2.blob_name, "resources"),
                                (DRIVE_X2.reference_name, os.path.join("tests", "data", "model"))):
                os.replace(os.path.join(out, name), os.path.join(REPO, where, name))
    log("done")


if __name__ == "__main__":
    main()
