#!/usr/bin/env bash
# Cross-builds everything for 64-bit ARM Linux into the folder given first (every format the
# CMake defines, the program, grindle-render) and packs DIR/the-grindle_<version>_arm64.deb.
# Further arguments go to CMake. Needs Debian's arm64 libraries beside the host's: scripts/setup.sh
# arm64 installs them, and the README says first what that does to the machine. Says so and builds
# nothing when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$(realpath -m "$1")"
shift
for tool in aarch64-linux-gnu-g++ aarch64-linux-gnu-pkg-config qemu-aarch64; do
    if ! command -v "$tool" >/dev/null; then
        echo "build-arm64: no $tool: nothing built (scripts/setup.sh arm64 installs it)"
        exit 0
    fi
done
if ! aarch64-linux-gnu-pkg-config --exists alsa freetype2 fontconfig libcurl x11; then
    echo "build-arm64: no arm64 libraries: nothing built (scripts/setup.sh arm64 installs them)"
    exit 0
fi
export CCACHE_BASEDIR="$PWD"

# Debian's JUCE package config sits under the build machine's multiarch folder; juceaide runs there.
juce_dir="$(dirname "$(find /usr/lib -path '*/cmake/JUCE-*/JUCEConfig.cmake' -print -quit)")"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu-multiarch.cmake" -DJUCE_DIR="$juce_dir" \
    -DGRINDLE_BUILD_TESTS=OFF "$@"
cmake --build "$dir" --parallel "${GRINDLE_JOBS:-$(nproc)}"
(cd "$dir" && cpack -G DEB)
echo "Built $dir/$(. "$dir/identity.env" && echo "$GRINDLE_ARTEFACTS") and $(cd "$dir" && ls ./*_arm64.deb)"
