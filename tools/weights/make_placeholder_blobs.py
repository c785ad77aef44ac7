#!/usr/bin/python3
"""Writes a stand-in tone blob until the trained tone network exists.

The stand-in is a one-pole low-pass whose corner follows the Tone knob, with the exact size and
layout of the trained blob, so that the plug-in builds, runs and sounds like a plain overdrive. The
drive blob is already the trained one. Run from anywhere; the output is the same byte for byte on
every run.
"""
import pathlib
import struct

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"
HIDDEN = 16


def tone_blob():
    """Floats in GRU order: W_ir, W_iz, W_in, W_hr, W_hz, W_hn, b_ir..b_hn, w_out, b_out.

    Every unit follows h = z * h + (1 - z) * tanh(0.5 * x) with z = sigmoid(-3 + 5 * (1 - tone)),
    and the output averages the units back to unity gain for small signals.
    """
    h = HIDDEN
    w_ir = [0.0] * (2 * h)
    w_iz = [0.0, 5.0] * h
    w_in = [0.5, 0.0] * h
    recurrent = [0.0] * (3 * h * h)
    b_ir, b_iz, b_in, b_hr, b_hz, b_hn = [0.0] * h, [-3.0] * h, [0.0] * h, [0.0] * h, [0.0] * h, [0.0] * h
    w_out, b_out = [2.0 / h] * h, [0.0]
    floats = w_ir + w_iz + w_in + recurrent + b_ir + b_iz + b_in + b_hr + b_hz + b_hn + w_out + b_out
    assert len(floats) == 3 * h * h + 13 * h + 1
    return struct.pack("<%df" % len(floats), *floats)


if __name__ == "__main__":
    (RESOURCES / "ts808_tone_gru16.bin").write_bytes(tone_blob())
