#!/usr/bin/env bash
# Checks that every C++ file of the project, generated ones included, is laid out as .clang-format
# says; prints the lines that differ. `clang-format -i FILE` lays a file out.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(find source tests bench tools -type f \( -name '*.cpp' -o -name '*.h' \) |
    sort)
clang-format --dry-run --Werror "${files[@]}"
echo "report: ${#files[@]} C++ files laid out as .clang-format says"
