"""Corpus and circuit reference renders on disk, each made once and reused."""

import os
from functools import partial

import numpy as np

from . import bandlimit, circuit, corpus, spice, tone_filter

DRIVE_GRID = [round(0.1 * i, 2) for i in range(11)]
TONE_GRID = [round(0.05 * i, 2) for i in range(21)]
PEDAL_GAINS = [0.0, 0.25, 0.5, 0.75, 1.0]
PEDAL_TONES = [0.0, 0.25, 0.5, 0.75, 1.0]
# Long inputs that each Drive setting sees only a stretch of.
WINDOWED_SPLITS = ("train", "quiet")
# Peak levels of the quiet broadband signals (volts), as quiet as soft playing:
# at low Gain the clipping stage stays linear and its whole band shows.
QUIET_LEVELS = (0.003, 0.1)


class Sizes:
    """How much audio each step gets; the smoke run uses a sliver of it."""

    def __init__(self, smoke):
        self.train_segments = 1 if smoke else 10
        self.val_segments = 1 if smoke else 3
        self.loud_val_segments = 1 if smoke else 2
        # Loud playing of its own, rendered whole at every Drive setting: the
        # drive network sees hot input at every setting, not only by chance.
        self.loud_train_segments = 1 if smoke else 8
        self.sustained_seconds = 0.5 if smoke else 8.0
        self.broadband_seconds = 0.5 if smoke else 150.0
        self.tones_seconds = 0.5 if smoke else 12.0
        # Simulating at four times the rate costs four times as long: the
        # band-limited renders take a stretch of this length of each training
        # input per Drive setting (the held-out corpus whole).
        self.band_limited_window_seconds = None if smoke else 4.0
        self.with_tests = not smoke
        self.crop_seconds = 1.5 if smoke else None
        # Each Drive setting is rendered on its own stretch of the training
        # corpus; together the stretches cover all of it.
        self.train_window_seconds = None if smoke else 14.0
        self.pedal_seconds = 1.0 if smoke else 3.5
        self.linear_fit = (20, 2) if smoke else None  # Adam steps, L-BFGS rounds
        self.drive_grid = [0.0, 1.0] if smoke else DRIVE_GRID
        self.tone_grid = [0.0, 1.0] if smoke else TONE_GRID
        self.pedal_grid = [(1.0, 0.5)] if smoke else [
            (g, t) for g in PEDAL_GAINS for t in PEDAL_TONES]


def _cached(path, make):
    if os.path.exists(path):
        return np.load(path)
    data = make()
    np.save(path + ".part.npy", data)
    os.replace(path + ".part.npy", path)
    return data


def _coarse_to_fine(grid):
    """Ends first, then the middle, then ever finer: training that starts on
    part of the renders still spans the knob."""
    order, step = [], len(grid) - 1
    while step >= 1:
        order += [grid[i] for i in range(0, len(grid), step) if grid[i] not in order]
        step //= 2
    return order + [g for g in grid if g not in order]


class Renders:
    """band_limited: every render of the clipping stage is simulated at
    bandlimit.HIGH_RATE and band-limited back to the model rate, as an ideal
    recording of the pedal would be; kept apart from the plain renders."""

    def __init__(self, workdir, sizes, log=print, band_limited=False, jobs=2):
        self.dir = os.path.join(workdir, "renders")
        os.makedirs(self.dir, exist_ok=True)
        self.sizes = sizes
        self.log = log
        self.band_limited, self.jobs = band_limited, jobs

    def _path(self, name):
        return os.path.join(self.dir, name + ".npy")

    def _render_path(self, name):
        return self._path(name + ("_4x" if self.band_limited else ""))

    def clipping(self, signal, gain):
        """The clipping stage in ngspice for a signal at the model rate."""
        return self._simulate(partial(circuit.clipping_netlist, gain=gain), signal)

    def whole_pedal(self, name, signal, gain, tone):
        """signal() through both stages in ngspice, sampled only at the output
        (as reference.py renders): the tone stage filters the clipping stage's
        harmonics before anything is sampled."""
        def make():
            self.log(f"rendering {name} through the whole pedal, gain {gain:.2f}, tone {tone:.2f}")
            return self._simulate(partial(circuit.pedal_netlist, gain=gain, tone=tone), signal())

        return _cached(self._render_path(f"{name}_{gain:.2f}_{tone:.2f}"), make)

    def _simulate(self, build, signal):
        if not self.band_limited:
            return spice.transient(build, signal, "src", jobs=self.jobs)
        return bandlimit.transient(build, signal, jobs=self.jobs).astype(np.float32)

    def corpus(self, split):
        if split in ("sustained", "quiet", "tones"):
            make = {"sustained": lambda: corpus.sustained(4, self.sizes.sustained_seconds),
                    "tones": lambda: corpus.high_tones(7, self.sizes.tones_seconds),
                    "quiet": lambda: corpus.broadband(6, self.sizes.broadband_seconds, QUIET_LEVELS)}
            audio = _cached(self._path(f"corpus_{split}"), make[split])
            return audio, np.array([0, len(audio)])
        seed, count, loud = {
            "train": (1, self.sizes.train_segments, 0),
            "val": (2, self.sizes.val_segments, self.sizes.loud_val_segments),
            "loud": (3, self.sizes.loud_train_segments, self.sizes.loud_train_segments),
        }[split]

        def make():
            with_tests = self.sizes.with_tests and split != "loud"
            audio, bounds = corpus.build(seed, count, loud, with_tests)
            if self.sizes.crop_seconds:
                audio = audio[: int(self.sizes.crop_seconds * circuit.SAMPLE_RATE)]
                bounds = np.append(bounds[bounds < len(audio)], len(audio))
            np.save(self._path(f"bounds_{split}"), bounds)
            return audio

        audio = _cached(self._path(f"corpus_{split}"), make)
        return audio, np.load(self._path(f"bounds_{split}"))

    def broadband(self):
        return _cached(self._path("corpus_broadband"),
                       lambda: corpus.broadband(5, self.sizes.broadband_seconds))

    def clip_input(self, split, gain):
        x, _ = self.corpus(split)
        seconds = self.sizes.train_window_seconds if split in WINDOWED_SPLITS else None
        if self.band_limited and self.sizes.band_limited_window_seconds and split != "val":
            seconds = self.sizes.band_limited_window_seconds
        if seconds is None:
            return x
        grid = self.sizes.drive_grid
        length = int(seconds * circuit.SAMPLE_RATE)
        start = (len(x) - length) * grid.index(gain) // (len(grid) - 1)
        return x[start: start + length]

    def clip(self, split, gain):
        def make():
            self.log(f"rendering clipping stage, {split}, gain {gain:.2f}")
            return self.clipping(self.clip_input(split, gain), gain)

        return _cached(self._render_path(f"clip_{split}_{gain:.2f}"), make)

    def has_clip(self, split, gain):
        return os.path.exists(self._render_path(f"clip_{split}_{gain:.2f}"))

    def tone_input(self, index, clip=None):
        """Held-out input of the tone stage for the index-th Tone setting: the
        clipping stage's output (or clip(split, gain)'s), its Drive setting
        changing from passage to passage, so that every Tone setting sees
        every kind of drive signal."""
        clip = clip or self.clip
        grid = self.sizes.drive_grid
        _, bounds = self.corpus("val")
        return np.concatenate([clip("val", grid[(3 * j + index) % len(grid)])[a:b]
                               for j, (a, b) in enumerate(zip(bounds[:-1], bounds[1:]))])

    def tone(self, tone, clip=None):
        """Held-out output of the tone stage at this Tone, from its exact model."""
        x = self.tone_input(self.sizes.tone_grid.index(tone), clip)
        return tone_filter.apply(x, tone).astype(np.float32)

    def pedal_input(self):
        x, _ = self.corpus("val")
        return x[: int(self.sizes.pedal_seconds * circuit.SAMPLE_RATE)]

    def through_pedal(self, name, what, signal, gain, tone):
        """The whole pedal: the clipping stage in ngspice, then the tone
        stage's exact model (an ideal op-amp output feeds it, so the stages
        do not load each other)."""
        def make():
            self.log(f"rendering {what} through the clipping stage, gain {gain:.2f}")
            return self.clipping(signal(), gain)

        clipped = _cached(self._render_path(f"{name}_{gain:.2f}"), make)
        if self.band_limited:
            return bandlimit.tone(clipped, tone).astype(np.float32)
        return tone_filter.apply(clipped, tone).astype(np.float32)

    def pedal(self, gain, tone):
        return self.through_pedal("pedalclip", "held-out audio", self.pedal_input, gain, tone)

    def sine_input(self):
        """1 kHz at 0.3 V peak, long enough to settle before the analysed part."""
        t = np.arange(int(0.75 * circuit.SAMPLE_RATE)) / circuit.SAMPLE_RATE
        return (0.3 * np.sin(2 * np.pi * 1000.0 * t)).astype(np.float32)

    def sine_pedal(self, gain, tone):
        return self.through_pedal("sineclip", "a 1 kHz sine", self.sine_input, gain, tone)

    def all_drive(self):
        grid = self.sizes.drive_grid
        for g in grid:
            self.clip("val", g)
        for g in _coarse_to_fine(grid):
            self.clip("train", g)
        for g in _coarse_to_fine(grid):
            self.clip("loud", g)
        for g in _coarse_to_fine(grid):
            self.clip("sustained", g)
        for g in _coarse_to_fine(grid):
            self.clip("quiet", g)
        for g in _coarse_to_fine(grid):
            self.clip("tones", g)

    def all_pedal(self, sine_settings):
        for g, t in self.sizes.pedal_grid:
            self.pedal(g, t)
        for g, t in sine_settings:
            self.sine_pedal(g, t)
