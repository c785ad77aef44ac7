#!/usr/bin/python3
"""Compares two renders sample by sample: same rate, length and channels, the first not silent,
and no sample further apart than the tolerance (0, the default: bit for bit). Prints the largest
difference; exits 1 when they differ.

With --delay, the second is the first played through a host that does not make up for the
plug-in's latency: its first DELAY frames are dropped and the first's last DELAY frames. "auto"
takes the shortest delay, up to a second, at which the two agree to the tolerance over a tenth of
a second, and prints it."""
import argparse
import sys

import numpy as np
import soundfile


def find_delay(a, b, window, tolerance, longest):
    for delay in range(0, min(longest, len(a) - window) + 1):
        if np.abs(a[:window].astype(np.float64) - b[delay:delay + window]).max() <= tolerance:
            return delay
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--tolerance", type=float, default=0.0,
                        help="largest difference allowed between two samples; 0: bit for bit")
    parser.add_argument("--delay", default="0", help="frames, or auto")
    options = parser.parse_args()
    first, second = options.first, options.second
    a, rate_a = soundfile.read(first, dtype="float32", always_2d=True)
    b, rate_b = soundfile.read(second, dtype="float32", always_2d=True)
    if rate_a != rate_b or a.shape != b.shape:
        print(f"{first}: {rate_a} Hz {a.shape}, {second}: {rate_b} Hz {b.shape}")
        return 1
    delay = find_delay(a, b, rate_a // 10, options.tolerance, rate_a) \
        if options.delay == "auto" else int(options.delay)
    if delay is None:
        print(f"{second} does not follow {first} at any delay up to a second")
        return 1
    if options.delay == "auto":
        print(f"delay {delay} frames")
    a, b = a[:len(a) - delay], b[delay:]
    if not np.any(a):
        print(f"{first} is silent")
        return 1
    difference = np.abs(a.astype(np.float64) - b.astype(np.float64))
    largest = float(difference.max())
    identical = np.array_equal(a.view(np.uint32), b.view(np.uint32))
    print(f"{len(a)} frames, largest difference {largest:.3g}, "
          f"{'bit-identical' if identical else f'{np.count_nonzero(difference)} samples differ'}")
    return 0 if (identical if options.tolerance == 0 else largest <= options.tolerance) else 1


if __name__ == "__main__":
    sys.exit(main())
