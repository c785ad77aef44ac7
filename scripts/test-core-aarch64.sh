#!/usr/bin/env bash
# Cross-builds the network core and its tests for aarch64, where only the scalar kernels exist,
# and runs the tests under qemu: the same bits as on x86-64. Builds into the folder given
# (build/core-aarch64 when none); further arguments go to the tests. Prints a SKIP line and exits
# 77 when the cross compiler, qemu or GoogleTest's sources are missing (scripts/setup.sh cross
# installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${1:-build/core-aarch64}"
[ $# -eq 0 ] || shift
gtest=/usr/src/googletest
for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: no $tool (scripts/setup.sh cross installs it)"
        exit 77
    fi
done
if [ ! -f "$gtest/CMakeLists.txt" ]; then
    echo "SKIP: no GoogleTest sources in $gtest (scripts/setup.sh cross installs them)"
    exit 77
fi

# Only the core and its tests, with warnings as errors: the core is kept -Wall -Wextra clean.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
    -DGRINDLE_WITH_JUCE=OFF -DGRINDLE_BUILD_TESTS=ON -DGRINDLE_BUILD_BENCHMARKS=OFF \
    -DGRINDLE_GTEST_SOURCE="$gtest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$dir" --target grindle_core_tests --parallel "$(nproc)"
# One test takes twelve minutes under emulation and is left out: it checks the reset logic, which
# the native run covers, while the networks' bits here are pinned by the fixture test.
# --gtest_filter='*' runs it too.
qemu-aarch64 -L /usr/aarch64-linux-gnu "$dir/tests/core/grindle_core_tests" \
    --gtest_filter=-TrainedModel.ResetStartsTheNetworksAtRest "$@"
