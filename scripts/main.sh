#!/usr/bin/env bash
# Installs what is missing, builds the plug-in and installs it where VST3 hosts look.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build-release -DGRINDLE_BUILD_TESTS=OFF

bundle="build-release/TheGrindle_artefacts/Release/VST3/The Grindle.vst3"
destination="${VST3_DIR:-$HOME/.vst3}"
mkdir -p "$destination"
rm -rf "$destination/The Grindle.vst3"
cp -R "$bundle" "$destination/"
echo "Installed $destination/The Grindle.vst3"

# The demo riff through the installed bundle, loaded as a DAW loads it.
rendered="build-release/riff-through-the-grindle.wav"
build-release/TheGrindle_artefacts/Release/grindle-render \
    --plugin "$destination/The Grindle.vst3" resources/demo/riff.flac "$rendered"
echo "Rendered $rendered"
