#!/usr/bin/python3
"""Compares two renders sample by sample: same rate, length and channels, and no sample further
apart than TOLERANCE (0: bit for bit). Prints the largest difference; exits 1 when they differ."""
import sys

import numpy as np
import soundfile


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: compare-audio.py A B TOLERANCE")
    first, second, tolerance = sys.argv[1], sys.argv[2], float(sys.argv[3])
    a, rate_a = soundfile.read(first, dtype="float32", always_2d=True)
    b, rate_b = soundfile.read(second, dtype="float32", always_2d=True)
    if rate_a != rate_b or a.shape != b.shape:
        print(f"{first}: {rate_a} Hz {a.shape}, {second}: {rate_b} Hz {b.shape}")
        return 1
    if not np.any(a):
        print(f"{first} is silent")
        return 1
    difference = np.abs(a.astype(np.float64) - b.astype(np.float64))
    largest = float(difference.max())
    identical = np.array_equal(a.view(np.uint32), b.view(np.uint32))
    print(f"{len(a)} frames, largest difference {largest:.3g}, "
          f"{'bit-identical' if identical else f'{np.count_nonzero(difference)} samples differ'}")
    return 0 if (identical if tolerance == 0 else largest <= tolerance) else 1


if __name__ == "__main__":
    sys.exit(main())
