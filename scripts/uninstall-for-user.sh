#!/usr/bin/env bash
# Removes what scripts/install-for-user.sh (and so scripts/main.sh) installed into the user's
# home; run through sudo, from the home of the user who ran sudo. The Debian package, if
# installed, stays: `sudo dpkg -r the-grindle` removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/home-install.sh

removed="$(for part in "${parts[@]}"; do remove_from_home "$part"; done)"
if [ -n "$removed" ]; then
    echo "$removed"
else
    echo "No install of The Grindle in $home"
fi
