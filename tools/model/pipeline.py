#!/usr/bin/python3
"""The whole model pipeline: corpus, circuit renders, training, export, report.

    /usr/bin/python3 tools/model/pipeline.py                  # everything
    /usr/bin/python3 tools/model/pipeline.py --stage train-drive
    /usr/bin/python3 tools/model/pipeline.py --smoke --workdir /tmp/smoke

Every stage resumes from what earlier runs left in the work directory.
"""

import argparse
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import evaluate  # noqa: E402
import renders  # noqa: E402
import report  # noqa: E402
import stages  # noqa: E402
from trainer import Trainer  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))

STAGES = ["render-drive", "render-tone", "render-pedal", "train", "export", "evaluate", "report"]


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
                        help="training time per network (default 90, smoke 0.3)")
    parser.add_argument("--batch", type=int, default=None, help="sequences per draw (default 64)")
    parser.add_argument("--with-renders", action="store_true",
                        help="start training while another process still renders")
    parser.add_argument("--grindle-render", default=None,
                        help="path of the grindle-render binary for the whole-chain report")
    parser.add_argument("--render-template", default=report.RENDER_TEMPLATE,
                        help="command line of grindle-render (default: %(default)s)")
    return parser.parse_args()


def train(network, stage, store, args, blob_dir, reference_dir):
    minutes = args.minutes or (0.3 if args.smoke else 90.0)
    batch = args.batch or (8 if args.smoke else 64)
    exporter = stages.Exporter(network, store, blob_dir, reference_dir, log)
    trainer = Trainer(stage, args.workdir, minutes, batch, log, exporter)
    trainer.run(validate_every=5.0 if args.smoke else 150.0)
    if trainer.state["exported"] is None:
        raise RuntimeError(f"{network.name}: nothing was exported")


def train_both(args):
    """Each trainer is single-threaded: on two cores both networks train at once."""
    command = [sys.executable, os.path.abspath(__file__), "--workdir", args.workdir]
    if args.smoke:
        command.append("--smoke")
    for option in ("minutes", "batch"):
        if getattr(args, option) is not None:
            command += [f"--{option}", str(getattr(args, option))]
    runs = [subprocess.Popen(command + ["--stage", stage]) for stage in ("train-drive", "train-tone")]
    if any(run.wait() != 0 for run in runs):
        raise RuntimeError("training failed")


def export_best(network, stage, store, args, blob_dir, reference_dir):
    """Exports the best network so far, e.g. after training was cut short."""
    trainer = Trainer(stage, args.workdir, 0.0, 1, log)
    trainer.net.load_state_dict(trainer.best_network().state_dict())
    stages.Exporter(network, store, blob_dir, reference_dir, log)(trainer.net, trainer.validate())


def write_report(args, store):
    with open(os.path.join(args.workdir, "evaluation.json")) as f:
        evaluation = json.load(f)
    plugin = None
    if args.grindle_render:
        plugin = report.plugin_chain(args.grindle_render, store, args.render_template, log)
    if args.smoke:
        report_path = os.path.join(args.workdir, "REPORT.md")
    else:
        report_path = os.path.join(HERE, "REPORT.md")
    report.write(evaluation, report.load_histories(args.workdir), plugin,
                 os.path.join(os.path.dirname(report_path), "report"), report_path, args.smoke)
    log(f"wrote {report_path}")


def main():
    args = parse()
    os.makedirs(args.workdir, exist_ok=True)
    sizes = renders.Sizes(args.smoke)
    store = renders.Renders(args.workdir, sizes, log)
    if args.smoke:
        blob_dir = reference_dir = os.path.join(args.workdir, "export")
    else:
        blob_dir = os.path.join(REPO, "resources")
        reference_dir = os.path.join(REPO, "tests", "data", "model")
    torch_threads()
    chosen = STAGES if args.stage == "all" else [args.stage]
    for stage in chosen:
        log(f"stage {stage}")
        if stage == "render-drive":
            store.all_drive()
        elif stage == "render-tone":
            store.all_tone()
        elif stage == "render-pedal":
            store.all_pedal(evaluate.sine_settings(sizes))
        elif stage == "train":
            train_both(args)
        elif stage == "train-drive":
            train(stages.DRIVE, stages.drive_stage(store, args.with_renders), store, args,
                  blob_dir, reference_dir)
        elif stage == "train-tone":
            train(stages.TONE, stages.tone_stage(store, args.with_renders), store, args,
                  blob_dir, reference_dir)
        elif stage == "export":
            export_best(stages.DRIVE, stages.drive_stage(store), store, args, blob_dir, reference_dir)
            export_best(stages.TONE, stages.tone_stage(store), store, args, blob_dir, reference_dir)
        elif stage == "evaluate":
            evaluate.run(store, blob_dir, os.path.join(args.workdir, "evaluation.json"), log)
        elif stage == "report":
            write_report(args, store)
    log("done")


if __name__ == "__main__":
    main()
