"""The two networks of the pedal: what each learns from, how it is shaped and
where its blob and reference rows go."""

import copy
import json
import os
import time

import numpy as np
import torch

from . import export, linear_fit, losses, tone_filter
from .trainer import REST_STEPS, Stage

REFERENCE_START = 13230  # 0.3 s into the held-out corpus: a loud passage
REST_VALUES = np.linspace(0.0, 1.0, 21)
TRAINING_SPLITS = ("train", "loud", "sustained")
# Quiet guitar has little deep bass or top octave, and the training corpus's
# sweep and noise fall within the stretches of the top Drive settings only:
# the clipping stage also learns from quiet broadband signals at every setting.
DRIVE_SPLITS = TRAINING_SPLITS + ("quiet",)
# Loud high notes, whose harmonics a network at the model rate folds back.
DRIVE_SPLITS += ("tones",)
# The clipping stage's lowest corners take longer than 1024 samples to show:
# its response below 85 Hz needs gradients through longer windows.
DRIVE_WINDOW = 2048
# Below 150 Hz the networks' error on a sweep was 1..9 %, unseen by the
# pre-emphasised ESR: its own term, unemphasised.
LOW_WEIGHT = 0.3
# Trained on band-limited targets, the drive network also pays for what it
# puts between a loud tone's harmonics (losses.spurious): aliasing.
SPURIOUS_WEIGHT = 10.0


class Network:
    def __init__(self, name, hidden, blob_name, reference_name, input_scale,
                 conditioning_values, odd=False):
        self.name, self.hidden, self.odd = name, hidden, odd
        self.blob_name, self.reference_name = blob_name, reference_name
        self.input_scale = input_scale
        self.conditioning_values = conditioning_values


DRIVE = Network("drive", 32, "ts808_clip0_gru32.bin", "drive_reference.f32",
                (10.0, 2.0), [0.0, 0.35, 0.7, 1.0])
# The tone network sees its knob as 8c - 4: the stage's response turns
# sharply within a few hundredths of the knob's ends, and its gates follow
# only with steep weights on the knob, which Adam reaches sooner at this scale.
TONE = Network("tone", 16, "ts808_tone_gru16.bin", "tone_reference.f32",
               (1.0, 8.0), [1.0, 0.65, 0.3, 0.0], odd=True)
TONE_OFFSET = (0.0, -4.0)


def drive_stage(store, wait_for_renders=False, spurious_weight=0.0):
    """With wait_for_renders, training starts on the first finished render and
    takes in the others as another process finishes them (likewise for tone)."""
    x_val, _ = store.corpus("val")
    grid = store.sizes.drive_grid

    def available():
        return [(g, store.clip_input(split, g), store.clip(split, g))
                for split in DRIVE_SPLITS for g in grid
                if not wait_for_renders or store.has_clip(split, g)]

    while not available() or (wait_for_renders and not all(store.has_clip("val", g) for g in grid)):
        time.sleep(10)
    return Stage("drive", DRIVE.hidden, DRIVE.input_scale, (0.0, -1.0), available(),
                 [(g, x_val, store.clip("val", g)) for g in grid], window=DRIVE_WINDOW,
                 odd=DRIVE.odd, low_weight=LOW_WEIGHT, spurious_weight=spurious_weight,
                 refresh=available if wait_for_renders else None)


def tone_stage(store, wait_for_renders=False, clip=None):
    """Inputs: the clipping stage's renders at every Gain (or clip(split,
    gain)'s output) and broadband signals; targets computed by the exact
    model of the tone stage at any Tone, drawn afresh for every excerpt."""
    grid = store.sizes.drive_grid
    clip = clip or store.clip

    def available():
        if clip is not store.clip:
            clips = [clip(split, g) for split in TRAINING_SPLITS for g in grid]
        else:
            clips = [store.clip(split, g) for split in TRAINING_SPLITS for g in grid
                     if not wait_for_renders or store.has_clip(split, g)]
        return clips + [store.broadband()] if clips else []

    while not available() or (wait_for_renders and not all(store.has_clip("val", g) for g in grid)):
        time.sleep(10)
    train = available()
    steps, rounds = store.sizes.linear_fit or (linear_fit.STEPS, linear_fit.REFINEMENTS)

    def initial(log):
        return linear_fit.fit(lambda c, w: tone_filter.frequency_response(1.0 - c, w),
                              TONE.hidden, TONE.input_scale, TONE_OFFSET,
                              linear_fit.weights(train), log, steps, rounds)

    return Stage("tone", TONE.hidden, TONE.input_scale, TONE_OFFSET, train,
                 [(1.0 - t, store.tone_input(i, clip), store.tone(t, clip))
                  for i, t in enumerate(store.sizes.tone_grid)],
                 losses.band_weighted_loss, lambda x, c: tone_filter.apply(x, 1.0 - c),
                 odd=TONE.odd, low_weight=LOW_WEIGHT,
                 refresh=available if wait_for_renders else None, initial=initial)


def reference_audio(store, network):
    """Held-out input of the network for the reference rows."""
    if network is DRIVE:
        return store.corpus("val")[0]
    return store.clip("val", store.sizes.drive_grid[-1])


def trim_rest(net):
    """A copy of net whose output bias centres its resting output on silence,
    over the knob, on zero: what the circuit's coupling capacitors give (no
    offset) within half the spread of that output along the knob.
    Returns the copy and the resting outputs before and after."""
    silence = np.zeros((len(REST_VALUES), REST_STEPS), np.float32)
    before = net.run(silence, REST_VALUES)[:, -1]
    trimmed = copy.deepcopy(net)
    with torch.no_grad():
        trimmed.out.bias -= 0.5 * float(before.min() + before.max())
    return trimmed, before, trimmed.run(silence, REST_VALUES)[:, -1]


class Exporter:
    """Writes blob and reference rows and records the held-out numbers."""

    def __init__(self, network, store, blob_dir, reference_dir, log):
        self.network, self.store, self.log = network, store, log
        self.blob_dir, self.reference_dir = blob_dir, reference_dir

    def __call__(self, net, per_setting):
        net, rest_before, rest_after = trim_rest(net)
        self.log(f"{self.network.name}: resting output {rest_before.min():+.2e}..{rest_before.max():+.2e} V, "
                 f"trimmed to {rest_after.min():+.2e}..{rest_after.max():+.2e} V")
        os.makedirs(self.blob_dir, exist_ok=True)
        os.makedirs(self.reference_dir, exist_ok=True)
        inputs = export.reference_inputs(reference_audio(self.store, self.network),
                                         REFERENCE_START, self.network.conditioning_values)
        blob_path = os.path.join(self.blob_dir, self.network.blob_name)
        drift, mismatch = export.export(
            net, blob_path, os.path.join(self.reference_dir, self.network.reference_name), inputs)
        record = {"blob": blob_path, "per_setting_esr": per_setting,
                  "worst": max(per_setting), "mean": float(np.mean(per_setting)),
                  "round_trip": drift, "step_by_step": mismatch,
                  "rest_before": rest_before.tolist(), "rest_after": rest_after.tolist()}
        with open(os.path.join(self.store.dir, "..", f"exported_{self.network.name}.json"), "w") as f:
            json.dump(record, f, indent=1)
        self.log(f"{self.network.name}: exported {blob_path} (worst {record['worst'] * 100:.3f} %, "
                 f"round trip {drift:.1e}, step by step {mismatch:.1e})")
