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
