#!/usr/bin/env bash
# Runs the saved-state fuzzer that scripts/build-fuzz.sh built into build-fuzz for a bounded time,
# starting from real saved states. The corpus it grows is kept in fuzz-corpus-run for the next
# run. Argument: seconds to fuzz (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
dir=build-fuzz
if [ ! -x "$dir/tests/fuzz/grindle_state_fuzzer" ]; then
    echo "fuzz: no fuzzer in $dir (scripts/build-fuzz.sh builds it)" >&2
    exit 1
fi

seeds="$dir/seeds"
corpus=fuzz-corpus-run
mkdir -p "$corpus"
"$dir/tests/fuzz/grindle_state_seeds" "$seeds"
"$dir/tests/fuzz/grindle_state_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -dict=tests/fuzz/state.dict -artifact_prefix="$dir/" -print_final_stats=1 \
    "$corpus" "$seeds"
