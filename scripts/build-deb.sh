#!/usr/bin/env bash
# Builds into the folder given and packs the Debian package DIR/the-grindle_<version>_amd64.deb;
# further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$1"
shift
scripts/build.sh "$dir" "$@"
(cd "$dir" && cpack -G DEB)

# Hosts and desktops would find the package's copy and the home's side by side.
. scripts/home-install.sh
for part in "${parts[@]}"; do
    while read -r path; do
        if [ -e "$path" ]; then
            echo "Note: $home holds The Grindle installed by scripts/main.sh ($path). Remove it" \
                "with scripts/uninstall-for-user.sh before installing the package."
            exit 0
        fi
    done < <(home_paths "$part")
done
