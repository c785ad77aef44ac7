#!/usr/bin/env bash
# Builds the saved-state fuzzer (clang, libFuzzer, AddressSanitizer, UBSan) and the program that
# writes its seed states into build-fuzz; scripts/fuzz.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-fuzz
export CCACHE_BASEDIR="$PWD"
# The sanitizer build carries line tables; without this ccache would key them on the folder and
# share nothing between clones.
export CCACHE_NOHASHDIR=1
# Not Release: the framework's recommended flags would put -O3 back after the fuzzing build's -O1.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRINDLE_FUZZ=ON \
    -DGRINDLE_BUILD_TESTS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$dir" --parallel "$(nproc)" --target grindle_state_fuzzer grindle_state_seeds
