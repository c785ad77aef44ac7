#!/usr/bin/env bash
# Cross-builds the 64-bit Windows plug-in and program with MinGW-w64 into the folder given first
# and leaves there the bundle "The Grindle.vst3", the program TheGrindle.exe, their .zip and the
# installer. Further arguments go to CMake.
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
cmake --build "$dir" --parallel 2 \
    --target grindle-render grindle-editor TheGrindle_VST3 TheGrindle_Standalone
(cd "$dir" && cpack)

artefacts="$dir/TheGrindle_artefacts/Release"
rm -rf "$dir/The Grindle.vst3"
cp -R "$artefacts/VST3/The Grindle.vst3" "$artefacts/Standalone/TheGrindle.exe" "$dir/"
echo "Built $dir/The Grindle.vst3, TheGrindle.exe, $(cd "$dir" && ls ./*.zip ./*-setup.exe | tr '\n' ' ')"
