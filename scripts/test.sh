#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every check but the long ones and fuzzes the
# saved-state reader for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

# Everything the checks test is built here, none of it while they run: the plug-ins, the tests
# and the Debian package; the Windows build; the core for aarch64; the fuzzer.
scripts/build-deb.sh build -DGRINDLE_BUILD_TESTS=ON
scripts/build-windows.sh build-windows
scripts/build-core-aarch64.sh build/core-aarch64
scripts/build-fuzz.sh

# Every check is a CTest test (cmake/Checks.cmake lists the labels). The editor's need a display:
# Xvfb gives every test one. Tests labelled "long" run for many minutes and are left to
# `ctest -L long`.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build --output-on-failure -LE long || status=$?
# CTest says which checks it skipped; their own output says why.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /^SKIP: / { print name ": " $0 }' \
    build/Testing/Temporary/LastTest.log
[ "$status" -eq 0 ] || exit "$status"

scripts/fuzz.sh 60
