#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every check but the long ones, the unit tests
# under sanitizers too, and fuzzes the saved-state reader for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

# Everything the checks test is built here, none of it while they run: the plug-ins, the tests
# and the Debian package; the Windows build; the core for aarch64 and the arm64 build.
scripts/build-deb.sh build -DGRINDLE_BUILD_TESTS=ON
scripts/build-windows.sh build-windows
scripts/build-core-aarch64.sh build/core-aarch64
scripts/build-arm64.sh build-arm64
# The sanitizer builds (the unit tests under AddressSanitizer and UBSan with the fuzzer, and under
# ThreadSanitizer) build beside the checks, one after the other, on the processor time the checks
# leave (most run one process at a time), at a lower priority so that they keep theirs.
(
    nice -n 10 scripts/build-sanitized.sh address
    nice -n 10 scripts/build-sanitized.sh thread
) >build/sanitized-build.log 2>&1 &
sanitized_build=$!

# Every check is a CTest test (cmake/Checks.cmake lists the labels). The editor's need a display:
# Xvfb gives every test one. Tests labelled "long" run for many minutes and are left to
# `ctest -L long`. Checks that share a display, a JACK registry or a Wine prefix hold a lock on
# it, so the rest run side by side: many spend their time waiting on a host or an emulator.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build --output-on-failure -LE long -j "$(nproc)" || status=$?
# CTest says which checks it skipped; their own output says why.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /^SKIP: / { print name ": " $0 }' \
    build/Testing/Temporary/LastTest.log
sanitized_status=0
wait "$sanitized_build" || sanitized_status=$?
[ "$status" -eq 0 ] || exit "$status"
if [ "$sanitized_status" -ne 0 ]; then
    cat build/sanitized-build.log
    exit "$sanitized_status"
fi

# The unit and editor tests again under each sanitizer, with the replay of every block the fuzzer
# has failed on, then a minute of fuzzing.
for dir in build-fuzz build-tsan; do
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$dir" --output-on-failure -L sanitize -j "$(nproc)"
done
scripts/fuzz.sh 60
