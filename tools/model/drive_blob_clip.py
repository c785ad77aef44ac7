"""Clipping-stage output as the shipped drive network plays it."""

import os

import numpy as np

from .loaded import Loaded
from .stages import DRIVE


class DriveBlobClip:
    """The clipping stage as the shipped drive network plays it: training
    input for the tone network that needs no circuit renders, and the very
    signal the tone network gets in the plug-in. Cached per split and Gain."""

    def __init__(self, store, blob_dir):
        self.store, self.blob_dir, self.cache = store, blob_dir, {}

    def _path(self, split, gain):
        return os.path.join(self.store.dir, f"driveblob_{split}_{gain:.2f}.npy")

    def __call__(self, split, gain):
        key = (split, gain)
        if key not in self.cache:
            grid = self.store.sizes.drive_grid
            missing = [g for g in grid if not os.path.exists(self._path(split, g))]
            if missing:
                # one batch for every Gain: stepping costs the same for one or many
                inputs = [self.store.clip_input(split, g) for g in missing]
                length = min(len(x) for x in inputs)
                outs = Loaded(DRIVE, self.blob_dir).run(np.stack([x[:length] for x in inputs]), missing)
                for g, x, y in zip(missing, inputs, outs):
                    if len(x) != length:
                        raise RuntimeError("the Gain settings' inputs differ in length")
                    np.save(self._path(split, g), y)
            self.cache[key] = np.load(self._path(split, gain))
        return self.cache[key]
