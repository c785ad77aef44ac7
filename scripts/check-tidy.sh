#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the translation units of the build folder
# given (its compile_commands.json): the core's, its tests' and its benchmarks', which need no
# JUCE, or with --all every one of the project's, which takes many minutes more. Prints what it
# finds; fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$(realpath "$1")"
scope=core
[ "${2:-}" != --all ] || scope=all
mapfile -t units < <(/usr/bin/python3 - "$build/compile_commands.json" "$PWD" "$scope" <<'PY'
import json, os, sys
commands, top, scope = sys.argv[1], sys.argv[2], sys.argv[3]
rooms = ("source/engine/core/", "tests/core/", "bench/core/") if scope == "core" else ("",)
files = {os.path.relpath(e["file"], top) for e in json.load(open(commands))}
print("\n".join(sorted(f for f in files if not f.startswith("..") and f.startswith(rooms)
                       and f.startswith(("source/", "tests/", "bench/", "tools/")))))
PY
)
[ "${#units[@]}" -gt 0 ] || { echo "no translation units in $build/compile_commands.json"; exit 1; }
# GCC's warning options are unknown to clang; the analysis is about the code, not them.
status=0
printf '%s\n' "${units[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
        2> >(grep -v 'warnings generated\.$' >&2) || status=$?
[ "$status" -eq 0 ] || { echo "clang-tidy found something (above)"; exit 1; }
echo "report: clang-tidy: ${#units[@]} translation units ($scope), nothing found"
