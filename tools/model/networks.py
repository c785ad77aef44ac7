"""The stage network as trained: a GRU with two inputs and a linear output.

Training sees the inputs through a fixed affine map (the audio scaled up, the
conditioning centred), which speeds up learning a lot; export folds the map
into the input weights so that the blob takes the raw sample and knob value.

An odd network gives exactly the negated output for the negated audio, as the
pedal's symmetric stages do: its reset and update gates see only the knob, its
candidate sees only the audio and the state, and the candidate and output have
no bias. Even harmonics, rectified DC and a resting offset are then zero by
construction rather than by training. Only weights are zero, so its blob is
an ordinary one.
"""

import numpy as np
import torch

from . import blob


class StageNetwork(torch.nn.Module):
    def __init__(self, hidden, input_scale=(1.0, 1.0), input_offset=(0.0, 0.0), odd=False):
        super().__init__()
        self.hidden, self.odd = hidden, odd
        self.gru = torch.nn.GRU(2, hidden, batch_first=True)
        self.out = torch.nn.Linear(hidden, 1)
        self.register_buffer("scale", torch.tensor(input_scale, dtype=torch.float32))
        self.register_buffer("offset", torch.tensor(input_offset, dtype=torch.float32))

    def forward(self, x, state=None):
        """x: (batch, time, 2) raw inputs; returns (batch, time) and the state."""
        h, state = self.gru(x * self.scale + self.offset, state)
        return self.out(h).squeeze(-1), state

    def _even_paths(self):
        """(tensor, index) of every weight that would break odd symmetry."""
        g, H = self.gru, self.hidden
        gates, candidate = slice(0, 2 * H), slice(2 * H, 3 * H)
        return [(g.weight_ih_l0, (gates, 0)), (g.weight_hh_l0, gates),
                (g.weight_ih_l0, (candidate, 1)), (g.bias_ih_l0, candidate),
                (g.bias_hh_l0, candidate), (self.out.bias, slice(None))]

    def constrain(self):
        """Zeroes the weights, and the gradients where there are any, that an
        odd network must not have; nothing for an ordinary one."""
        if not self.odd:
            return
        with torch.no_grad():
            for tensor, index in self._even_paths():
                tensor[index] = 0.0
                if tensor.grad is not None:
                    tensor.grad[index] = 0.0

    def to_blob(self):
        """Float32 blob computing exactly this network on the raw inputs."""
        with torch.no_grad():
            g = self.gru
            w_ih = g.weight_ih_l0.double()
            scale, offset = self.scale.double(), self.offset.double()
            parts = [w_ih * scale, g.weight_hh_l0.double(),
                     g.bias_ih_l0.double() + w_ih @ offset, g.bias_hh_l0.double(),
                     self.out.weight.double(), self.out.bias.double()]
            return np.concatenate([p.reshape(-1).numpy() for p in parts]).astype("<f4")

    @classmethod
    def from_blob(cls, values, hidden, input_scale=(1.0, 1.0), input_offset=(0.0, 0.0), odd=False):
        """With an input map, unfolds it from the input weights: the network
        then trains as one that was trained with that map all along. An odd
        network keeps only the blob's weights that odd symmetry allows."""
        net = cls(hidden, input_scale, input_offset, odd)
        f = blob.fields(values, hidden)
        w_ih = f["w_ih"].astype(np.float64) / np.asarray(input_scale)
        b_ih = f["b_ih"].astype(np.float64) - w_ih @ np.asarray(input_offset)
        with torch.no_grad():
            net.gru.weight_ih_l0.copy_(torch.from_numpy(w_ih.astype(np.float32)))
            net.gru.weight_hh_l0.copy_(torch.from_numpy(f["w_hh"].copy()))
            net.gru.bias_ih_l0.copy_(torch.from_numpy(b_ih.astype(np.float32)))
            net.gru.bias_hh_l0.copy_(torch.from_numpy(f["b_hh"].copy()))
            net.out.weight.copy_(torch.from_numpy(f["w_out"].reshape(1, hidden).copy()))
            net.out.bias.copy_(torch.from_numpy(f["b_out"].copy()))
        net.constrain()
        return net

    def run(self, audio, conditioning):
        """Whole sequences from a zero state, no gradient.
        audio: (batch, time); conditioning: (batch,) or (batch, time)."""
        with torch.no_grad():
            a = torch.as_tensor(np.asarray(audio), dtype=torch.float32)
            c = torch.as_tensor(np.asarray(conditioning), dtype=torch.float32)
            if c.dim() == 1:
                c = c[:, None].expand_as(a)
            y, _ = self(torch.stack([a, c], dim=-1))
            return y.numpy()
