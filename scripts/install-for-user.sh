#!/usr/bin/env bash
# Installs the plug-ins and the program built in the folder given into the user's home, where
# hosts and desktops look: ~/.vst3 (or $VST3_DIR), ~/.lv2, ~/.local/bin and ~/.local/share. Run
# through sudo, it installs for the user who ran sudo, and everything belongs to that user.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$1"
. scripts/target-user.sh

# The package's own file list, staged, then spread over the places a user's install goes.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" --strip >/dev/null
chmod -R a+rX "$stage"
sed -i "s|^Exec=the-grindle|Exec=\"$home/.local/bin/the-grindle\"|" \
    "$stage/share/applications/the-grindle.desktop"

place() { # SOURCE DESTINATION_FOLDER
    "${run[@]}" mkdir -p "$2"
    "${run[@]}" rm -rf "$2/$(basename "$1")"
    "${run[@]}" cp -R "$1" "$2/"
    echo "Installed $2/$(basename "$1")"
}
place "$stage/lib/vst3/The Grindle.vst3" "$vst3"
place "$stage/lib/lv2/The Grindle.lv2" "$home/.lv2"
place "$stage/bin/the-grindle" "$home/.local/bin"
place "$stage/share/applications/the-grindle.desktop" "$home/.local/share/applications"
for icon in "$stage"/share/icons/hicolor/*/apps/the-grindle.png; do
    size="$(basename "$(dirname "$(dirname "$icon")")")"
    place "$icon" "$home/.local/share/icons/hicolor/$size/apps" >/dev/null
done
echo "Installed the icons into $home/.local/share/icons/hicolor"
