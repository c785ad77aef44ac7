"""The half-band filters the engine compiles in: the header holds the
design, each step passes its band and holds its stop band down, up then
down only delays, and the training loss sees exactly what the engine
outputs."""

import os
import sys
import unittest

import numpy as np
import torch
from scipy.signal import freqz

from tools.model import halfband, trainer
from tools.model.circuit import SAMPLE_RATE


def sine(freq, n, rate=SAMPLE_RATE):
    return np.sin(2 * np.pi * freq * np.arange(n) / rate)


class HalfBandTest(unittest.TestCase):
    def test_header_holds_the_design(self):
        for step in halfband.STEPS:
            h = step.taps()
            np.testing.assert_allclose(h[0: 2 * step.side_taps: 2], step.design(), rtol=1e-6, atol=1e-12,
                                       err_msg=step.name)
            np.testing.assert_array_equal(h, h[::-1])
            self.assertAlmostEqual(h.sum(), 1.0, places=6)

    def test_response(self):
        for step in halfband.STEPS:
            w, response = freqz(step.taps(), worN=1 << 15, fs=step.rate)
            db = 20 * np.log10(np.abs(response) + 1e-30)
            self.assertLess(np.abs(db[w <= step.pass_hz]).max(), 1e-3, step.name)
            self.assertLess(db[w >= step.rate / 2 - step.pass_hz].max(), -step.stop_db, step.name)

    def test_up_then_down_delays_by_the_latency(self):
        for freq in (100.0, 4001.0, 17000.0):
            x = sine(freq, 8192)
            y = halfband.down(halfband.up(x))
            settled = slice(4 * halfband.LATENCY, None)
            np.testing.assert_allclose(y[settled], halfband.delayed(x)[settled], atol=2e-5, err_msg=freq)

    def test_up_leaves_no_image(self):
        # A 4 kHz sine at four times the rate: nothing anywhere but at 4 kHz, where its images
        # at 40.1, 48.1, 84.2 and 92.2 kHz would be.
        u = halfband.up(sine(4001.0, 16384))[8192:]
        spectrum = np.abs(np.fft.rfft(u * np.kaiser(len(u), 20.0)))
        hz = np.fft.rfftfreq(len(u), 1 / halfband.HIGH_RATE)
        image = spectrum[np.abs(hz - 4001.0) > 200].max()
        self.assertLess(20 * np.log10(image / spectrum.max()), -95)

    def test_torch_view_in_windows_is_the_engine_output(self):
        # Training runs the network in windows and brings each down with the samples before it.
        y = np.random.default_rng(1).standard_normal(3 * 512).astype(np.float32)
        down = halfband.TorchDown()
        padded = np.concatenate([np.zeros(down.history, np.float32), y])
        pieces = [down(torch.from_numpy(padded[a: a + 512 + down.history, None]))[:, 0].numpy()
                  for a in range(0, len(y), 512)]
        np.testing.assert_allclose(np.concatenate(pieces), halfband.down(y), atol=1e-6)

    def test_held_out_pieces_line_up_at_four_times_the_rate(self):
        # The trainer cuts inputs at four times the rate and targets at the model rate into the same
        # pieces: a network that only passed its input would score zero through the filters.
        n = 5 * trainer.VAL_STRIDE
        audio = sum(sine(f, n) for f in (97.0, 1234.5, 7001.0, 15003.0)).astype(np.float32)
        x, _, y, _ = trainer._chunked([(0.5, halfband.up(audio), halfband.delayed(audio))], halfband.RATIO)
        self.assertEqual(x.shape[0], halfband.RATIO * (trainer.VAL_WARM_UP + trainer.VAL_CHUNK))
        for piece in range(x.shape[1]):
            passed = halfband.down(x[:, piece, 0])[trainer.VAL_WARM_UP:]
            np.testing.assert_allclose(passed[2 * halfband.LATENCY:], y[2 * halfband.LATENCY:, piece], atol=1e-4)
            np.testing.assert_array_equal(x[:, piece, 1], 0.5)


if __name__ == "__main__":
    unittest.main()
