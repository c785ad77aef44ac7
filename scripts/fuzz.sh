#!/usr/bin/env bash
# Builds the saved-state fuzzer (clang, libFuzzer, AddressSanitizer, UBSan) into build-fuzz and
# runs it for a bounded time, starting from real saved states. The corpus it grows is kept in
# fuzz-corpus-run for the next run. Argument: seconds to fuzz (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
dir=build-fuzz
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRINDLE_FUZZ=ON \
    -DGRINDLE_BUILD_TESTS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$dir" --parallel "$(nproc)" --target grindle_state_fuzzer grindle_state_seeds

seeds="$dir/seeds"
corpus=fuzz-corpus-run
mkdir -p "$corpus"
"$dir/tests/fuzz/grindle_state_seeds" "$seeds"
"$dir/tests/fuzz/grindle_state_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -dict=tests/fuzz/state.dict -artifact_prefix="$dir/" -print_final_stats=1 \
    "$corpus" "$seeds"
