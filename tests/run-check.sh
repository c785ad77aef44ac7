#!/usr/bin/env bash
# Runs a check when what it needs is there; otherwise says what is missing and exits 77, which
# CTest counts as skipped. Usage: run-check.sh NEED... -- COMMAND...
# A NEED is a program on PATH, an absolute path, or py:MODULE, a module of $GRINDLE_PYTHON.
set -uo pipefail

python="${GRINDLE_PYTHON:-/usr/bin/python3}"
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case "$1" in
        py:*) "$python" -c "import ${1#py:}" 2>/dev/null ||
            missing="the Python module ${1#py:} for $python" ;;
        /*) [ -e "$1" ] || missing="$1" ;;
        *) command -v "$1" >/dev/null || missing="the program $1" ;;
    esac
    if [ -n "${missing:-}" ]; then
        echo "SKIP: $missing is missing (scripts/setup.sh installs what the checks need)"
        exit 77
    fi
    shift
done
shift
exec "$@"
