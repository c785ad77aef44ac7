#!/usr/bin/env bash
# Cross-builds the network core and its tests for aarch64, NEON and scalar kernels, into the
# folder given (build/core-aarch64 when none); scripts/test-core-aarch64.sh runs them, and
# scripts/count-instructions.sh counts the chain's instructions with grindle-chain-run.
# Says so and builds nothing when the cross compiler or GoogleTest's sources are missing
# (scripts/setup.sh cross installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${1:-build/core-aarch64}"
gtest=/usr/src/googletest
if ! command -v aarch64-linux-gnu-g++ >/dev/null || [ ! -f "$gtest/CMakeLists.txt" ]; then
    echo "build-core-aarch64: no aarch64-linux-gnu-g++ or no GoogleTest sources in $gtest:" \
        "nothing built (scripts/setup.sh cross installs them)"
    exit 0
fi

# Only the core and its tests, with warnings as errors: the core is kept -Wall -Wextra clean.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
    -DGRINDLE_WITH_JUCE=OFF -DGRINDLE_BUILD_TESTS=ON -DGRINDLE_BUILD_BENCHMARKS=OFF \
    -DGRINDLE_GTEST_SOURCE="$gtest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$dir" --target grindle_core_tests grindle-chain-run --parallel "${GRINDLE_JOBS:-$(nproc)}"
