#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build -DGRINDLE_BUILD_TESTS=ON

# Editor tests need a display; Xvfb gives every test one. Tests labelled "long" run for many
# minutes and are left to `ctest -L long`.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -LE long
scripts/test-formats.sh build
scripts/test-windows.sh build-windows build
scripts/fuzz.sh 60
