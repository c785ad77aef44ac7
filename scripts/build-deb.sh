#!/usr/bin/env bash
# Builds into the folder given and packs the Debian package DIR/<package>_<version>_amd64.deb;
# further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$1"
shift
scripts/build.sh "$dir" "$@"
(cd "$dir" && cpack -G DEB)

. scripts/home-install.sh
load_identity "$dir"
note_home_install
