#!/usr/bin/env bash
# Cross-builds the 64-bit Windows plug-in and program with MinGW-w64 into the folder given first
# and leaves there the VST3 bundle, the program, their .zip and the installer, named as the
# build's identity.env says. Further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$(realpath -m "$1")"
shift
export CCACHE_BASEDIR="$PWD"

scripts/windows-deps.sh "$dir/deps"

# Debian's JUCE package config sits under the build machine's multiarch folder; juceaide runs there.
juce_dir="$(dirname "$(find /usr/lib -path '*/cmake/JUCE-*/JUCEConfig.cmake' -print -quit)")"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MinGW-w64.cmake" -DCMAKE_SYSTEM_NAME=Windows \
    -DGRINDLE_WINDOWS_PREFIX="$dir/deps/prefix" -DJUCE_DIR="$juce_dir" \
    -DGRINDLE_BUILD_TESTS=OFF "$@"
cmake --build "$dir" --parallel "${GRINDLE_JOBS:-$(nproc)}" \
    --target grindle-render grindle-editor TheGrindle_VST3 TheGrindle_Standalone
(cd "$dir" && cpack)

. "$dir/identity.env"
artefacts="$dir/$GRINDLE_ARTEFACTS"
bundle="$GRINDLE_PRODUCT_NAME.vst3" program="$GRINDLE_WINDOWS_NAME.exe"
rm -rf "${dir:?}/$bundle"
cp -R "$artefacts/VST3/$bundle" "$artefacts/Standalone/$program" "$dir/"
echo "Built $dir/$bundle, $program, $(cd "$dir" && ls ./*.zip ./*-setup.exe | tr '\n' ' ')"
