"""A network read back from its blob, for running whole sequences."""

import os

import numpy as np

from . import blob, fastgru
from .networks import StageNetwork


class Loaded:
    """A network read back from its blob, stepped by the NumPy GRU (the same
    arithmetic as PyTorch's, much faster on long sequences)."""

    def __init__(self, network, blob_dir):
        values = blob.read(os.path.join(blob_dir, network.blob_name), network.hidden)
        self.params = fastgru.Params(StageNetwork.from_blob(values, network.hidden))

    def run(self, audio, conditioning):
        """audio: (batch, time); conditioning: (batch,). Zero initial state."""
        audio = np.asarray(audio, np.float32)
        x = np.empty((audio.shape[1], audio.shape[0], 2), np.float32)
        x[:, :, 0] = audio.T
        x[:, :, 1] = np.asarray(conditioning, np.float32)[None, :]
        h = np.zeros((audio.shape[0], self.params.hidden), np.float32)
        return fastgru.forward(self.params, x, h)[0].T
