# shellcheck shell=bash
# Sourced by the scripts that install into a user's home and remove the install again: whose home
# it goes into, its parts, and what each part leaves there. Run through sudo, the home is that of
# the user who ran sudo, and `run` runs a command as that user, so that what it makes is theirs.
run=()
home="$HOME"
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    run=(runuser -u "$SUDO_USER" --)
    home="$(getent passwd "$SUDO_USER" | cut -d: -f6)"
fi
vst3="${VST3_DIR:-$home/.vst3}"

# The names of the product, the package and the program, from the identity.env of a build folder.
load_identity() { # BUILD
    if [ ! -f "$1/identity.env" ]; then
        echo "$0: no $1/identity.env: name the folder that scripts/main.sh or scripts/build.sh" \
            "built" >&2
        exit 2
    fi
    . "$1/identity.env"
    # The parts, and where the Debian package puts each: hosts and desktops find both the
    # package's copy and the home's, so the home gets no copy of a part that the installed package
    # provides.
    parts=(vst3 lv2 program)
    declare -gA packaged=(
        [vst3]="/usr/lib/vst3/$GRINDLE_PRODUCT_NAME.vst3"
        [lv2]="/usr/lib/lv2/$GRINDLE_PRODUCT_NAME.lv2"
        [program]="/usr/bin/$GRINDLE_PROGRAM_NAME"
    )
}

package_provides() { # PART
    local package="$GRINDLE_PACKAGE_NAME"
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] &&
        dpkg-query -L "$package" | grep -qxF "${packaged[$1]}"
}

# What a part leaves in the home, one path a line; the program's desktop entry and icons come
# and go with it.
home_paths() { # PART
    case "$1" in
        vst3) echo "$vst3/$GRINDLE_PRODUCT_NAME.vst3" ;;
        lv2) echo "$home/.lv2/$GRINDLE_PRODUCT_NAME.lv2" ;;
        program)
            echo "$home/.local/bin/$GRINDLE_PROGRAM_NAME"
            echo "$home/.local/share/applications/$GRINDLE_PROGRAM_NAME.desktop"
            printf '%s\n' "$home"/.local/share/icons/hicolor/*/apps/"$GRINDLE_PROGRAM_NAME.png"
            ;;
    esac
}

# Removes what is in the home of one part, saying what it removed.
remove_from_home() { # PART
    local path
    while read -r path; do
        if [ -e "$path" ] || [ -L "$path" ]; then
            rm -rf "$path"
            echo "Removed $path"
        fi
    done < <(home_paths "$1")
}

# Says so when the home holds an install: hosts and desktops would find the package's copy and
# the home's side by side.
note_home_install() {
    local part path
    for part in "${parts[@]}"; do
        while read -r path; do
            if [ -e "$path" ]; then
                echo "Note: $home holds $GRINDLE_PRODUCT_NAME installed by scripts/main.sh" \
                    "($path). Remove it with scripts/uninstall-for-user.sh before installing the package."
                return 0
            fi
        done < <(home_paths "$part")
    done
}
