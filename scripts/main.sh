#!/usr/bin/env bash
# Installs what building and running need, builds the plug-ins and the program and installs them
# for the user.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-release
. scripts/home-install.sh

# Only installing packages needs root: through sudo, the rest runs as the user who ran sudo, so
# that the build folder is theirs.
scripts/setup.sh build
"${run[@]}" scripts/build.sh "$build" -DGRINDLE_BUILD_TESTS=OFF
load_identity "$build"

scripts/install-for-user.sh "$build"

# The demo riff through the installed bundle, the home's or the package's, loaded as a DAW loads
# it.
bundle="$vst3/$GRINDLE_PRODUCT_NAME.vst3"
if package_provides vst3; then
    bundle="${packaged[vst3]}"
fi
rendered="$build/riff-through-$GRINDLE_PROGRAM_NAME.wav"
"${run[@]}" "$build/$GRINDLE_ARTEFACTS/grindle-render" \
    --plugin "$bundle" --stage four-times resources/demo/riff.flac "$rendered"
echo "Rendered $rendered"
