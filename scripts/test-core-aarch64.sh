#!/usr/bin/env bash
# Runs the core's tests that scripts/build-core-aarch64.sh cross-built for aarch64 under qemu: the
# same bits as on x86-64. Takes that build's folder (build/core-aarch64 when none); further
# arguments go to the tests. Prints a SKIP line and exits 77 when qemu or that build is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${1:-build/core-aarch64}"
[ $# -eq 0 ] || shift
tests="$dir/tests/core/grindle_core_tests"
if ! command -v qemu-aarch64 >/dev/null; then
    echo "SKIP: no qemu-aarch64 (scripts/setup.sh cross installs it)"
    exit 77
fi
if [ ! -x "$tests" ]; then
    echo "SKIP: no $tests (scripts/build-core-aarch64.sh $dir builds it)"
    exit 77
fi

# One test takes twelve minutes under emulation and is left out: it checks the reset logic, which
# the native run covers, while the networks' bits here are pinned by the fixture test.
# --gtest_filter='*' runs it too.
qemu-aarch64 -L /usr/aarch64-linux-gnu "$tests" \
    --gtest_filter=-TrainedModelTest.ResetStartsTheNetworksAtRest "$@"
