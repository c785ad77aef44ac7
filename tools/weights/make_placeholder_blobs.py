#!/usr/bin/python3
"""Writes stand-in weight blobs until the trained networks exist.

The drive network is a soft clipper with a little memory, the tone network a one-pole low-pass whose
corner follows the Tone knob. Both have the exact size and layout of the trained blobs, so the
plug-in builds, runs and sounds like a plain overdrive. Run from anywhere; the output is the same
byte for byte on every run.
"""
import pathlib
import struct

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"


def blob(hidden, input_weights, update_bias, update_cond, output_weights):
    """Floats in GRU order: W_ir, W_iz, W_in, W_hr, W_hz, W_hn, b_ir..b_hn, w_out, b_out.

    Only the candidate's audio weight, the update gate and the output carry values: the unit then
    follows h = z * h + (1 - z) * tanh(a * x) with z = sigmoid(update_bias + update_cond * x1).
    """
    h = hidden
    w_ir = [0.0] * (2 * h)
    w_iz = [v for i in range(h) for v in (0.0, update_cond)]
    w_in = [v for i in range(h) for v in (input_weights[i], 0.0)]
    recurrent = [0.0] * (3 * h * h)
    b_ir, b_iz, b_in, b_hr, b_hz, b_hn = ([0.0] * h, [update_bias] * h, [0.0] * h, [0.0] * h, [0.0] * h, [0.0] * h)
    floats = w_ir + w_iz + w_in + recurrent + b_ir + b_iz + b_in + b_hr + b_hz + b_hn + output_weights + [0.0]
    assert len(floats) == 3 * h * h + 13 * h + 1
    return struct.pack("<%df" % len(floats), *floats)


def main():
    drive_hidden = 32
    drive = blob(drive_hidden,
                 input_weights=[1.0 + 7.0 * i / (drive_hidden - 1) for i in range(drive_hidden)],
                 update_bias=-1.0, update_cond=0.0,
                 output_weights=[0.5 / drive_hidden] * drive_hidden)
    tone_hidden = 16
    tone = blob(tone_hidden,
                input_weights=[0.5] * tone_hidden,
                update_bias=-3.0, update_cond=5.0,
                output_weights=[2.0 / tone_hidden] * tone_hidden)
    (RESOURCES / "ts808_clip0_gru32.bin").write_bytes(drive)
    (RESOURCES / "ts808_tone_gru16.bin").write_bytes(tone)


if __name__ == "__main__":
    main()
