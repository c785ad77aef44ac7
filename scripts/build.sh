#!/usr/bin/env bash
# Configures and builds into the folder given first; further arguments go to CMake. GRINDLE_JOBS
# sets how many compilers run at once (every core when unset).
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$1"
shift
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$dir" --parallel "${GRINDLE_JOBS:-$(nproc)}"
