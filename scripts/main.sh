#!/usr/bin/env bash
# Installs what is missing, builds the plug-ins and the program and installs them for the user.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/target-user.sh

scripts/setup.sh
scripts/build.sh build-release -DGRINDLE_BUILD_TESTS=OFF

scripts/install-for-user.sh build-release

# The demo riff through the installed bundle, loaded as a DAW loads it.
rendered="build-release/riff-through-the-grindle.wav"
build-release/TheGrindle_artefacts/Release/grindle-render \
    --plugin "$vst3/The Grindle.vst3" resources/demo/riff.flac "$rendered"
echo "Rendered $rendered"
