#!/usr/bin/env bash
# Removes what scripts/install-for-user.sh (and so scripts/main.sh) installed into the user's
# home; run through sudo, from the home of the user who ran sudo. Takes the build folder whose
# names it removes (build-release, which scripts/main.sh builds, when none). The Debian package,
# if installed, stays: `sudo dpkg -r` with the package's name removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/home-install.sh
load_identity "${1:-build-release}"

removed="$(for part in "${parts[@]}"; do remove_from_home "$part"; done)"
if [ -n "$removed" ]; then
    echo "$removed"
else
    echo "No install of $GRINDLE_PRODUCT_NAME in $home"
fi
