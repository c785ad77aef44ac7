#!/usr/bin/env bash
# Counts the aarch64 instructions the pedal executes, under qemu with the counting plug-in of
# tools/instructions: qemu's time says nothing of a real processor; the count does.
#   count-instructions.sh [CORE_DIR [ARM64_DIR]]
# First one channel's chain per sample at the networks' rate, for each drive stage and each
# instruction set, from grindle-chain-run as scripts/build-core-aarch64.sh built it into CORE_DIR
# (build/core-aarch64 when none). Then, when ARM64_DIR (build-arm64 when none) holds what
# scripts/build-arm64.sh builds, the whole plug-in per second of stereo audio at 48000 Hz, for each
# drive stage, through the VST3 bundle and grindle-render. Each figure is the difference between
# a short and a long run, so that loading, the reset and reading and writing files drop out.
set -euo pipefail
cd "$(dirname "$0")/.."

core="${1:-build/core-aarch64}"
arm64="${2:-build-arm64}"
run="$core/tools/instructions/grindle-chain-run"
if ! command -v qemu-aarch64 >/dev/null || ! command -v gcc >/dev/null; then
    echo "SKIP: no qemu-aarch64 or gcc (scripts/setup.sh cross installs them)"
    exit 77
fi
if [ ! -x "$run" ]; then
    echo "SKIP: no $run (scripts/build-core-aarch64.sh $core builds it)"
    exit 77
fi
plugin="$core/instruction-count.so"
log="$core/instruction-count.log"
gcc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$plugin" tools/instructions/InstructionCount.c

counted() { # ROOT PROGRAM...: the counts of one run, "N N N N" as the plug-in's line orders them
    local root="$1"
    shift
    qemu-aarch64 -L "$root" -plugin "$plugin" -d plugin -D "$log" "$@" >/dev/null
    awk '{ print $2, $4, $6, $8 }' "$log"
}

# The difference of two runs' counts over UNITS: "all, simd-fp, load-store, divides".
per() { # SHORT LONG UNITS SCALE
    awk -v units="$3" -v scale="$4" 'NR == FNR { for (i = 1; i <= 4; ++i) a[i] = $i; next }
        { printf "%.0f all, %.0f simd-fp, %.0f load-store, %.1f divides\n",
                 ($1 - a[1]) / units / scale, ($2 - a[2]) / units / scale,
                 ($3 - a[3]) / units / scale, ($4 - a[4]) / units / scale }' \
        <(echo "$1") <(echo "$2")
}

echo "One channel's chain, instructions per sample at the networks' rate:"
for stage in base x4; do
    for level in neon scalar; do
        short="$(counted /usr/aarch64-linux-gnu "$run" "$level" "$stage" 2048)"
        long="$(counted /usr/aarch64-linux-gnu "$run" "$level" "$stage" 6144)"
        echo "  $stage stage, $level: $(per "$short" "$long" 4096 1)"
    done
done

artefacts="$arm64/$( [ -f "$arm64/identity.env" ] && . "$arm64/identity.env" && echo "$GRINDLE_ARTEFACTS")"
if [ ! -x "$artefacts/grindle-render" ] || [ ! -e /lib/ld-linux-aarch64.so.1 ]; then
    echo "No arm64 build in $arm64 (scripts/build-arm64.sh $arm64 builds it): no whole plug-in."
    exit 0
fi
echo "The plug-in, stereo at 48000 Hz, millions of instructions per second of audio:"
for seconds in 1 3; do
    sox -q resources/demo/riff.flac -b 32 -e floating-point "$core/riff-$seconds.wav" \
        rate -v 48000 remix 1 1 trim 0 "$seconds"
done
for stage in base four-times; do
    for seconds in 1 3; do
        counts[seconds]="$(counted / "$artefacts/grindle-render" --stage "$stage" \
            --plugin "$artefacts/VST3/$(. "$arm64/identity.env" && echo "$GRINDLE_PRODUCT_NAME").vst3" \
            "$core/riff-$seconds.wav" "$core/out.wav")"
    done
    echo "  $stage stage: $(per "${counts[1]}" "${counts[3]}" 2 1e6)"
done
