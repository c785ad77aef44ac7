#!/usr/bin/env bash
# Installs what building and running need, builds the plug-ins and the program and installs them
# for the user.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/home-install.sh

# Only installing packages needs root: through sudo, the rest runs as the user who ran sudo, so
# that the build folder is theirs.
scripts/setup.sh build
"${run[@]}" scripts/build.sh build-release -DGRINDLE_BUILD_TESTS=OFF

scripts/install-for-user.sh build-release

# The demo riff through the installed bundle, the home's or the package's, loaded as a DAW loads
# it.
bundle="$vst3/The Grindle.vst3"
if package_provides vst3; then
    bundle="${packaged[vst3]}"
fi
rendered="build-release/riff-through-the-grindle.wav"
"${run[@]}" build-release/TheGrindle_artefacts/Release/grindle-render \
    --plugin "$bundle" --stage four-times resources/demo/riff.flac "$rendered"
echo "Rendered $rendered"
