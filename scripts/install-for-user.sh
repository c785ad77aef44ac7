#!/usr/bin/env bash
# Installs the plug-ins and the program built in the folder given into the user's home, where
# hosts and desktops look: ~/.vst3 (or $VST3_DIR), ~/.lv2, ~/.local/bin and ~/.local/share. Run
# through sudo, it installs for the user who ran sudo, and everything belongs to that user. A part
# that the installed Debian package provides is left out, and an earlier home copy of
# it removed. scripts/uninstall-for-user.sh removes the install.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$1"
. scripts/home-install.sh
load_identity "$build"

# The package's own file list, staged, then spread over the places a user's install goes. The
# list of files that cmake --install writes into the build folder stays the folder owner's.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" --strip >/dev/null
chown --reference="$build" "$build/install_manifest.txt"
chmod -R a+rX "$stage"
desktop_entry="share/applications/$GRINDLE_PROGRAM_NAME.desktop"
sed -i "s|^Exec=$GRINDLE_PROGRAM_NAME\$|Exec=\"$home/.local/bin/$GRINDLE_PROGRAM_NAME\"|" \
    "$stage/$desktop_entry"

place() { # SOURCE DESTINATION_FOLDER
    "${run[@]}" mkdir -p "$2"
    "${run[@]}" rm -rf "$2/$(basename "$1")"
    "${run[@]}" cp -R "$1" "$2/"
    echo "Installed $2/$(basename "$1")"
}

# Whether a login shell of the user finds the program: Debian's ~/.profile puts ~/.local/bin on
# PATH when the folder exists at login.
say_how_to_start() {
    local login_path
    login_path="$("${run[@]}" env HOME="$home" timeout 10 bash -lc 'printf %s "$PATH"' \
        </dev/null 2>/dev/null)" || true
    if [[ ":$login_path:" == *":$home/.local/bin:"* ]]; then
        echo "Start the program with: $GRINDLE_PROGRAM_NAME (a shell opened before this install" \
            "may need a new login to find it)"
    else
        echo "$home/.local/bin is not on the PATH of a login shell: start the program from the" \
            "desktop's menu or as $home/.local/bin/$GRINDLE_PROGRAM_NAME, or put the folder on" \
            "PATH (README)"
    fi
}

for part in "${parts[@]}"; do
    if package_provides "$part"; then
        echo "The Debian package $GRINDLE_PACKAGE_NAME provides ${packaged[$part]}:" \
            "no copy in $home"
        remove_from_home "$part"
        continue
    fi
    case "$part" in
        vst3) place "$stage${packaged[vst3]#/usr}" "$vst3" ;;
        lv2) place "$stage${packaged[lv2]#/usr}" "$home/.lv2" ;;
        program)
            place "$stage${packaged[program]#/usr}" "$home/.local/bin"
            place "$stage/$desktop_entry" "$home/.local/share/applications"
            for icon in "$stage"/share/icons/hicolor/*/apps/"$GRINDLE_PROGRAM_NAME.png"; do
                size="$(basename "$(dirname "$(dirname "$icon")")")"
                place "$icon" "$home/.local/share/icons/hicolor/$size/apps" >/dev/null
            done
            echo "Installed the icons into $home/.local/share/icons/hicolor"
            say_how_to_start
            ;;
    esac
done
