#!/usr/bin/python3
"""Compares two renders of one input: the largest difference over the first SETTLE seconds and
after them. Fails when they differ in length or rate, or by more than TOLERANCE after SETTLE.

Usage: compare_renders.py A.wav B.wav SETTLE TOLERANCE
"""

import sys

import numpy as np
import soundfile as sf


def main():
    (a, rate_a), (b, rate_b) = sf.read(sys.argv[1]), sf.read(sys.argv[2])
    settle, tolerance = float(sys.argv[3]), float(sys.argv[4])
    if rate_a != rate_b or a.shape != b.shape:
        print(f"the renders differ in rate or size: {rate_a} {a.shape}, {rate_b} {b.shape}")
        sys.exit(1)
    difference = np.abs(a - b)
    start = int(settle * rate_a)
    early, late = difference[:start].max(), difference[start:].max()
    rms = float(np.sqrt(np.mean(a**2)))
    print(f"largest difference {early:.2e} in the first {settle} s, {late:.2e} after; RMS {rms:.3f}")
    if late > tolerance or rms < 0.01:
        sys.exit(1)


if __name__ == "__main__":
    main()
