#!/usr/bin/env bash
# Runs the saved-state fuzzer that scripts/build-sanitized.sh address built into build-fuzz for a
# bounded time, in fork mode (GRINDLE_FUZZ_JOBS processes, 2 when unset), from real saved states,
# the committed corpus and every block it has failed on before. What it adds to the corpus is kept
# in fuzz-corpus-run for the next run; a crash or a time-out stops it and is written to build-fuzz.
# Argument: seconds to fuzz (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
dir=build-fuzz
if [ ! -x "$dir/tests/fuzz/grindle_state_fuzzer" ]; then
    echo "fuzz: no fuzzer in $dir (scripts/build-sanitized.sh address builds it)" >&2
    exit 1
fi

seeds="$dir/seeds"
corpus=fuzz-corpus-run
mkdir -p "$corpus"
"$dir/tests/fuzz/grindle_state_seeds" "$seeds"
# The first folder takes what the run finds; the others are read only.
"$dir/tests/fuzz/grindle_state_fuzzer" -fork="${GRINDLE_FUZZ_JOBS:-2}" \
    -max_total_time="$seconds" -timeout=10 -dict=tests/fuzz/state.dict \
    -artifact_prefix="$dir/" -print_final_stats=1 \
    "$corpus" tests/fuzz/corpus "$seeds" tests/fuzz/regressions
