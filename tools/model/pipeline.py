#!/usr/bin/python3
"""The whole model pipeline: corpus, circuit renders, training, export, report.

Run from the repository's root:

    /usr/bin/python3 -m tools.model.pipeline                  # everything
    /usr/bin/python3 -m tools.model.pipeline --stage train-drive
    /usr/bin/python3 -m tools.model.pipeline --smoke --workdir /tmp/smoke

Every stage resumes from what earlier runs left in the work directory.
"""

import argparse
import json
import multiprocessing
import os
import time
from multiprocessing.connection import wait

import numpy as np

from . import (aliasing, blob, evaluate, plugin_checks, readout, renders, report, stages,
               tone_filter)
from .drive_blob_clip import DriveBlobClip
from .loaded import Loaded
from .networks import StageNetwork
from .trainer import Trainer

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

STAGES = ["render-drive", "check-tone", "render-pedal", "train", "export", "evaluate", "report"]
FINE_TUNING_RATES = (3e-4, 1e-5)
# A network fitted over frequency is done by default: Adam's first steps in
# the time domain, even at 1e-4, took the tone network from 1 % to 30 % in
# five minutes. Asked for minutes of training, it keeps the fit unless beaten.
FROM_FIT_RATES = (1e-5, 1e-6)
REFIT_DRAWS = 100
REFIT_DRAWS_SMOKE = 4
# The refit trades a little of the score for silence along the knob.
REFIT_MARGIN = 1.05


def torch_threads():
    import torch

    torch.set_num_threads(1)


def log(message):
    print(time.strftime("%H:%M:%S"), message, flush=True)


def parse():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--stage", choices=STAGES + ["train-drive", "train-tone", "all"],
                        default="all", help="train: both networks at once, one core each")
    parser.add_argument("--workdir", default=os.path.join(HERE, "work"))
    parser.add_argument("--smoke", action="store_true",
                        help="a few seconds of audio and one short epoch; never touches resources/")
    parser.add_argument("--minutes", type=float, default=None,
                        help="training time per network (default 90, smoke 0.3; "
                             "none after a fit over frequency)")
    parser.add_argument("--batch", type=int, default=None, help="sequences per draw (default 64)")
    parser.add_argument("--with-renders", action="store_true",
                        help="start training while another process still renders")
    parser.add_argument("--from-blobs", action="store_true",
                        help="without a checkpoint, start from the networks in resources/ "
                             "at a tenth of the learning rate")
    parser.add_argument("--learning-rates", type=float, nargs=2, metavar=("FIRST", "LAST"),
                        default=None, help="learning rate at the start and at the end of the "
                                           "time budget (default 3e-3 1e-4, fine-tuning 3e-4 1e-5, "
                                           "from a fit over frequency 1e-5 1e-6)")
    parser.add_argument("--tone-input", choices=["circuit", "drive-blob"], default="circuit",
                        help="what the tone network learns from: the clipping stage's renders, "
                             "or the shipped drive network's output (needs no renders)")
    parser.add_argument("--band-limited", action="store_true",
                        help="the clipping stage's renders simulated at four times the model "
                             "rate and band-limited back to it (kept apart from the plain ones)")
    parser.add_argument("--jobs", type=int, default=2, help="ngspice processes at a time")
    parser.add_argument("--grindle-render", default=None,
                        help="path of the grindle-render binary for the whole-chain report")
    parser.add_argument("--render-template", default=report.RENDER_TEMPLATE,
                        help="command line of grindle-render (default: %(default)s)")
    return parser.parse_args()


def batch_size(args):
    return args.batch or (8 if args.smoke else 64)


def train(network, stage, store, args, blob_dir, reference_dir):
    minutes = args.minutes or (0.3 if args.smoke else 0.0 if stage.initial else 90.0)
    batch = batch_size(args)
    exporter = stages.Exporter(network, store, blob_dir, reference_dir, log)
    start, rates = None, FROM_FIT_RATES if stage.initial else (3e-3, 1e-4)
    if args.from_blobs:
        values = blob.read(os.path.join(REPO, "resources", network.blob_name), network.hidden)
        start = StageNetwork.from_blob(values, network.hidden, stage.input_scale, stage.input_offset)
        if not np.allclose(start.to_blob(), values, rtol=1e-5, atol=1e-7):
            raise RuntimeError(f"{network.blob_name}: unfolding the input map does not round-trip")
        if stage.odd:
            start = StageNetwork.from_blob(values, network.hidden, stage.input_scale,
                                           stage.input_offset, odd=True)
        rates = FINE_TUNING_RATES
    rates = args.learning_rates or rates
    trainer = Trainer(stage, args.workdir, minutes, batch, log, exporter, start=start,
                      learning_rates=rates)
    trainer.run(validate_every=5.0 if args.smoke else 150.0)
    if trainer.state["exported"] is None:
        raise RuntimeError(f"{network.name}: nothing was exported")


def train_both(args):
    """Each trainer is single-threaded: on two cores both networks train at
    once, each with the options given here. When one fails the other is
    stopped: half a pair of networks is of no use."""
    context = multiprocessing.get_context("spawn")
    runs = {name: context.Process(target=run_stages, args=(args, [name]), name=name)
            for name in ("train-drive", "train-tone")}
    for run in runs.values():
        run.start()
    waiting = dict(runs)
    while waiting:
        for sentinel in wait([run.sentinel for run in waiting.values()]):
            name = next(n for n, run in waiting.items() if run.sentinel == sentinel)
            run = waiting.pop(name)
            run.join()
            if run.exitcode != 0:
                for other in waiting.values():
                    other.terminate()
                    other.join()
                raise RuntimeError(f"{name} failed (exit code {run.exitcode})")


def tone_stage(store, args):
    clip = None
    if args.tone_input == "drive-blob":
        clip = DriveBlobClip(store, os.path.join(REPO, "resources"))
    return stages.tone_stage(store, args.with_renders, clip)


def refit_best(network, trainer, draws, workdir):
    """Leaves the trainer holding its best network, the output layer refitted
    unless that costs more than REFIT_MARGIN on the held-out score; logs and
    records both forms. Returns the held-out ESR per setting of the one kept."""
    best = trainer.best_network()
    refitted = readout.refit(best, trainer.draw, draws)
    record, per = {}, {}
    for label, net in (("trained", best), ("refitted", refitted)):
        trainer.net.load_state_dict(net.state_dict())
        per[label], per_even, per_low = trainer.validate()
        rest = stages.trim_rest(net)[1]
        record[label] = {"worst": max(per[label]), "even": max(per_even), "low": max(per_low),
                         "score": trainer.score(per[label], per_even, per_low),
                         "rest_spread": float(rest.max() - rest.min())}
        log(f"{network.name}: {label}: worst {max(per[label]) * 100:.3f} %, "
            f"even order {max(per_even) * 100:.4f} %, low band {max(per_low) * 100:.3f} %, "
            f"score {record[label]['score'] * 100:.3f} %, "
            f"resting output spread {record[label]['rest_spread']:.2e} V")
    record["kept"] = record["refitted"]["score"] <= REFIT_MARGIN * record["trained"]["score"]
    if not record["kept"]:
        log(f"{network.name}: the refit costs too much; exporting the network as trained")
        trainer.net.load_state_dict(best.state_dict())
    with open(os.path.join(workdir, f"refit_{network.name}.json"), "w") as f:
        json.dump(record, f, indent=1)
    return per["refitted" if record["kept"] else "trained"]


def export_best(network, stage, store, args, blob_dir, reference_dir):
    """Exports the best network so far (e.g. after training was cut short),
    its output layer refitted."""
    trainer = Trainer(stage, args.workdir, 0.0, batch_size(args), log)
    per = refit_best(network, trainer, REFIT_DRAWS_SMOKE if args.smoke else REFIT_DRAWS, args.workdir)
    stages.Exporter(network, store, blob_dir, reference_dir, log)(trainer.net, per)


def write_report(args, store, blob_dir):
    with open(os.path.join(args.workdir, "evaluation.json")) as f:
        evaluation = json.load(f)
    plugin = checks = None
    if args.grindle_render:
        plugin = report.plugin_chain(args.grindle_render, store, args.render_template, log)
        checks = plugin_checks.measure(args.grindle_render, args.render_template, store,
                                       store.sizes.pedal_grid, log)
    band_limited = renders.Renders(args.workdir, store.sizes, log, True, args.jobs)
    nets = (Loaded(stages.DRIVE, blob_dir), Loaded(stages.TONE, blob_dir))
    alias = aliasing.table(store, band_limited, args.grindle_render, args.render_template, nets,
                           log, args.smoke)
    if args.smoke:
        report_path = os.path.join(args.workdir, "REPORT.md")
    else:
        report_path = os.path.join(HERE, "REPORT.md")
    report.write(evaluation, report.load_histories(args.workdir), report.load_refits(args.workdir),
                 plugin, os.path.join(os.path.dirname(report_path), "report"), report_path,
                 args.smoke, checks, alias)
    log(f"wrote {report_path}")


def run_stages(args, chosen):
    torch_threads()
    sizes = renders.Sizes(args.smoke)
    store = renders.Renders(args.workdir, sizes, log, args.band_limited, args.jobs)
    if args.smoke:
        blob_dir = reference_dir = os.path.join(args.workdir, "export")
    else:
        blob_dir = os.path.join(REPO, "resources")
        reference_dir = os.path.join(REPO, "tests", "data", "model")
    for stage in chosen:
        log(f"stage {stage}")
        if stage == "render-drive":
            store.all_drive()
        elif stage == "check-tone":
            tone_filter.check_against_spice(store.clip("val", sizes.drive_grid[-1]), log)
        elif stage == "render-pedal":
            store.all_pedal(evaluate.sine_settings(sizes))
        elif stage == "train":
            train_both(args)
        elif stage == "train-drive":
            spurious = stages.SPURIOUS_WEIGHT if args.band_limited else 0.0
            train(stages.DRIVE, stages.drive_stage(store, args.with_renders, spurious), store, args,
                  blob_dir, reference_dir)
        elif stage == "train-tone":
            train(stages.TONE, tone_stage(store, args), store, args, blob_dir, reference_dir)
        elif stage == "export":
            export_best(stages.DRIVE, stages.drive_stage(store), store, args, blob_dir, reference_dir)
            export_best(stages.TONE, tone_stage(store, args), store, args, blob_dir, reference_dir)
        elif stage == "evaluate":
            name = "evaluation_band_limited.json" if args.band_limited else "evaluation.json"
            evaluate.run(store, blob_dir, os.path.join(args.workdir, name), log)
        elif stage == "report":
            if args.band_limited:
                raise RuntimeError("the report measures against the plain renders and the band-limited ones both")
            write_report(args, store, blob_dir)


def main():
    args = parse()
    os.makedirs(args.workdir, exist_ok=True)
    run_stages(args, STAGES if args.stage == "all" else [args.stage])
    log("done")


if __name__ == "__main__":
    main()
