#!/usr/bin/env bash
# Builds the unit tests with clang under sanitizers: "address" (AddressSanitizer and UBSan, with
# the saved-state fuzzer and the program that writes its seed states) into build-fuzz, "thread"
# (ThreadSanitizer) into build-tsan. ctest --test-dir DIR -L sanitize runs them; scripts/fuzz.sh
# runs the fuzzer. GRINDLE_JOBS sets how many compilers run at once (every core when unset).
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    address) dir=build-fuzz options=(-DGRINDLE_FUZZ=ON) ;;
    thread) dir=build-tsan options=(-DGRINDLE_SANITIZE=thread) ;;
    *) echo "usage: $0 address|thread" >&2 && exit 2 ;;
esac
export CCACHE_BASEDIR="$PWD"
# The sanitizer builds carry line tables; without this ccache would key them on the folder and
# share nothing between clones.
export CCACHE_NOHASHDIR=1
# Not Release: the framework's recommended flags would put -O3 back after the sanitizer build's
# -O2.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" \
    -DGRINDLE_BUILD_TESTS=ON -DGRINDLE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$dir" --parallel "${GRINDLE_JOBS:-$(nproc)}" --target grindle_sanitized
