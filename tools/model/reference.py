#!/usr/bin/python3
"""Renders the circuit of the whole pedal for a mono audio file.

    /usr/bin/python3 -m tools.model.reference --gain 0.5 --tone 0.5 --level 1 in.wav out.wav

The knobs mean what they mean in the plug-in (0..1; Level is a plain factor)
and so does the scaling: a digital 1.0 is one volt at the pedal input and at
its output. The input (44100 Hz or more) is interpolated to four times its
rate, simulated there and band-limited back, as an ideal converter would hear
the pedal (bandlimit.py); the output is written at the input's rate: WAV as
32-bit float, FLAC as 24-bit. --jobs sets how many ngspice processes run at once.
"""

import argparse
import os
import sys
from functools import partial

import numpy as np
import soundfile

from . import bandlimit, circuit, spice


def knob(text):
    value = float(text)
    if not 0.0 <= value <= 1.0:
        raise argparse.ArgumentTypeError(f"knob values run from 0 to 1, got {text}")
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--gain", type=knob, required=True)
    parser.add_argument("--tone", type=knob, required=True)
    parser.add_argument("--level", type=knob, required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("input")
    parser.add_argument("output")
    args = parser.parse_args()

    try:
        audio, rate = soundfile.read(args.input, dtype="float64", always_2d=True)
    except (RuntimeError, soundfile.LibsndfileError) as error:
        sys.exit(f"cannot read {args.input}: {error}")
    if audio.shape[1] != 1:
        sys.exit(f"{args.input} has {audio.shape[1]} channels; give a mono file")
    if rate < circuit.SAMPLE_RATE:
        sys.exit(f"{args.input} is sampled at {rate} Hz; 44100 Hz or more is needed")
    extension = os.path.splitext(args.output)[1].lower()
    if extension not in (".wav", ".flac"):
        sys.exit("the output must be a .wav or .flac file")

    seconds = len(audio) / rate
    print(f"simulating {seconds:.1f} s at {bandlimit.OVERSAMPLE * rate} Hz", flush=True)

    def progress(start, total):
        print(f"  {100.0 * min(total, start + spice.CHUNK_SECONDS * rate) / total:5.1f} %", flush=True)

    out = bandlimit.transient(partial(circuit.pedal_netlist, gain=args.gain, tone=args.tone),
                              audio[:, 0], rate=rate, jobs=args.jobs, progress=progress)
    out = args.level * out.astype(np.float64)
    if extension == ".flac":
        if np.max(np.abs(out)) >= 1.0:
            print("warning: the output exceeds full scale and is clipped in FLAC; use WAV to keep it")
        soundfile.write(args.output, np.clip(out, -1.0, 1.0 - 2.0**-23), rate, subtype="PCM_24")
    else:
        soundfile.write(args.output, out.astype(np.float32), rate, subtype="FLOAT")
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
