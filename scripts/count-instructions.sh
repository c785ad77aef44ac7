#!/usr/bin/env bash
# Counts the instructions one channel of the pedal executes per sample at the networks' rate, for
# each drive stage and each instruction set of the aarch64 build that scripts/build-core-aarch64.sh
# made (build/core-aarch64 when no folder is given), under qemu with the counting plug-in of
# tools/instructions. Time under emulation says nothing of a real processor; the count does.
# Each figure is the difference between runs of 2048 and 6144 samples, divided by 4096, so that
# loading the networks and the reset drop out.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${1:-build/core-aarch64}"
run="$dir/tools/instructions/grindle-chain-run"
if ! command -v qemu-aarch64 >/dev/null || ! command -v gcc >/dev/null; then
    echo "SKIP: no qemu-aarch64 or gcc (scripts/setup.sh cross installs them)"
    exit 77
fi
if [ ! -x "$run" ]; then
    echo "SKIP: no $run (scripts/build-core-aarch64.sh $dir builds it)"
    exit 77
fi
plugin="$dir/instruction-count.so"
gcc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$plugin" tools/instructions/InstructionCount.c

count() { # LEVEL STAGE SAMPLES: the instructions of one run
    local log="$dir/instruction-count.log"
    qemu-aarch64 -L /usr/aarch64-linux-gnu -plugin "$plugin" -d plugin -D "$log" \
        "$run" "$@" >/dev/null
    sed -n 's/^instructions //p' "$log"
}

for stage in base x4; do
    for level in neon scalar; do
        short="$(count "$level" "$stage" 2048)"
        long="$(count "$level" "$stage" 6144)"
        echo "$stage $level: $(((long - short) / 4096)) instructions per sample"
    done
done
