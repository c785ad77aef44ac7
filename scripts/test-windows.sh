#!/usr/bin/env bash
# Checks the 64-bit Windows bundle, program, renderer and installer that scripts/build-windows.sh
# built into WINDOWS_DIR under Wine against the Linux build in LINUX_DIR, one check a run:
#   test-windows.sh WINDOWS_DIR LINUX_DIR CHECK [ROUTE]
# CHECK is prefix (Wine's prefix, which the others need), dll (what the DLL imports and exports),
# renders (bit for bit equal to the Linux ones), editor or program (on screen), or installer with
# ROUTE AllUsers or CurrentUser (install and uninstall). CTest runs each as a test of its own
# (tests/formats/CMakeLists.txt). Exits 77 when WINDOWS_DIR holds no build.
set -euo pipefail
cd "$(dirname "$0")/.."

windows="$(realpath -m "$1")"
linux="$(realpath "$2")"
check="$3"
shift 3

skip() {
    echo "SKIP: no Windows build in $windows (scripts/build-windows.sh $windows builds it)"
    exit 77
}
[ -f "$windows/identity.env" ] || skip
linux_artefacts="$linux/$(. "$linux/identity.env" && echo "$GRINDLE_ARTEFACTS")"
# The build's names, exported for the Python checks too.
set -a
. "$windows/identity.env"
set +a
bundle_name="$GRINDLE_PRODUCT_NAME.vst3"
module="$windows/$bundle_name/Contents/x86_64-win/$bundle_name"
render_exe="$windows/$GRINDLE_ARTEFACTS/grindle-render.exe"
editor_exe="$windows/tools/screenshot/grindle-editor.exe"
program_exe="$windows/$GRINDLE_WINDOWS_NAME.exe"
linux_render="$linux_artefacts/grindle-render"
linux_bundle="$linux_artefacts/VST3/$bundle_name"
[ -f "$program_exe" ] || skip
work="$windows/checks/$check${1:+-$1}"
rm -rf "$work"
mkdir -p "$work"

export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs them, and their installers would ask. No menu builder:
# it copies the installer's Start-menu entries and file types into the user's ~/.local.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
unset DISPLAY
system32="$WINEPREFIX/drive_c/windows/system32"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

fail() {
    echo "test-windows: $*" >&2
    exit 1
}

# Wine's first start builds the prefix, which takes a while; later starts reuse it.
prefix() {
    "$wine" wineboot --init
}

dll() {
    echo "== The DLL's imports and exports"
    local dump imports dll entry
    dump="$(x86_64-w64-mingw32-objdump -p "$module")"
    imports="$(sed -n 's/^\tDLL Name: //p' <<<"$dump" | sort -fu)"
    echo "$imports" | sed 's/^/  imports /'
    while read -r dll; do
        [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
            fail "the DLL imports $dll, which is no Windows system DLL"
    done <<<"$imports"
    if grep -qiE '^(libstdc|libgcc|libwinpthread)' <<<"$imports"; then
        fail "the DLL needs a MinGW runtime DLL"
    fi
    for entry in GetPluginFactory InitDll ExitDll; do
        grep -qE "\] $entry\$" <<<"$dump" || fail "the DLL does not export $entry"
        echo "  exports $entry"
    done

    echo -n "  version resource: "
    scripts/check-version-resource.py "$module" "$windows/identity.env" ||
        fail "the DLL's version resource is wrong"
}

knobs=(--set p0=0.8 --set p1=0.3 --set p2=0.65)
around=(--set pregain=4.5 --set postgain=-3.7 --set drywet=63)

riff_at() { # RATE: the demo riff as 32-bit floats at that rate, riff-RATE.wav
    if [ "$1" -eq 44100 ]; then
        sox -q resources/demo/riff.flac -b 32 -e floating-point "$work/riff-$1.wav"
    else
        sox -q resources/demo/riff.flac -b 32 -e floating-point "$work/riff-$1.wav" rate -v "$1"
    fi
}

linux_renders() { # NAME RATE SETTING...: riff-RATE.wav through the Linux build, linux-NAME.wav
    local name="$1" rate="$2"
    shift 2
    "$linux_render" --plugin "$linux_bundle" --bits 32 "$@" \
        "$work/riff-$rate.wav" "$work/linux-$name.wav"
}

renders() {
    echo "== Renders under Wine against Linux"
    local rate setting settings tolerance name
    for rate in 44100 48000 96000; do
        riff_at "$rate"
        for setting in knobs around; do
            if [ "$setting" = knobs ]; then
                settings=("${knobs[@]}") tolerance=0
            else
                settings=("${knobs[@]}" "${around[@]}") tolerance=1e-6
            fi
            name="$setting-$rate"
            linux_renders "$name" "$rate" "${settings[@]}"
            "$wine" "$render_exe" --plugin "$windows/$bundle_name" --bits 32 "${settings[@]}" \
                "$work/riff-$rate.wav" "$work/windows-$name.wav"
            echo -n "  $name Hz: "
            scripts/compare-audio.py --tolerance "$tolerance" \
                "$work/linux-$name.wav" "$work/windows-$name.wav" ||
                fail "the Windows render $name differs from the Linux one"
        done
    done
}

editor() {
    echo "== The editor under Wine and Xvfb"
    # Wine's desktop process must start on the display: let the headless one end first.
    /usr/lib/wine/wineserver -w
    local editor_log="$work/editor.log" shot="$work/editor-windows.png" size difference
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" "$2" "$3" 8 >"$4" 2>&1 &
        editor=$!
        for _ in $(seq 120); do grep -q "open" "$4" && break; sleep 0.5; done
        sleep 4
        import -window root -crop 330x360+0+0 +repage "$5"
        wait "$editor"
        status=$?
        # The desktop process of Wine ends before the display does.
        /usr/lib/wine/wineserver -k
        exit $status' \
        editor "$wine" "$editor_exe" "$windows/$bundle_name" "$editor_log" "$shot" ||
        fail "the editor did not open and close: $(cat "$editor_log")"
    sed 's/^/  /' "$editor_log"
    grep -q "open, 330 x 360" "$editor_log" || fail "the editor did not open at 330 x 360"
    grep -q "closed" "$editor_log" || fail "the editor did not close"
    # The same drawing code as the Linux screenshot: only the rasterising of text differs a little
    # (0.05 of 255 when last measured). ImageMagick gives the mean difference as a share of 1.
    size="$(identify -format '%w x %h' docs/editor.png)"
    [ "$(identify -format '%w x %h' "$shot")" = "$size" ] || fail "the editor is not $size"
    # compare's status says only whether the two differ at all.
    difference="$(compare -metric MAE "$shot" docs/editor.png null: 2>&1 |
        sed -n 's/.*(\(.*\))$/\1/p')" || true
    awk -v share="$difference" 'BEGIN {
            printf "  mean difference from docs/editor.png: %.2f of 255\n", share * 255
            exit !(share != "" && share * 255 < 1) }' ||
        fail "the editor drew something else"
}

program() {
    echo "== The program under Wine and Xvfb"
    /usr/lib/wine/wineserver -w
    xvfb-run -a -s "-screen 0 800x700x24" bash -c '
        /usr/bin/python3 tests/formats/windows_standalone_check.py "$@"
        status=$?
        /usr/lib/wine/wineserver -k
        exit $status' \
        program "$wine" "$program_exe" docs/editor.png "$work/standalone-windows.png" |
        sed 's/^/  /' || fail "the program did not show the pedal and quit on a close request"
}

installer="$windows/$GRINDLE_WINDOWS_INSTALLER.exe"
key="Software\Microsoft\Windows\CurrentVersion\Uninstall\\$GRINDLE_COMPANY_NAME $GRINDLE_PRODUCT_NAME"
drive_c="$WINEPREFIX/drive_c"
entries_now() {
    # The uninstaller runs from a copy in Temp that Windows deletes at the next start.
    (cd "$drive_c" && find . -not -path './windows/*' -not -path '*/Temp/*' | sort)
}
# A Windows folder, environment variables and all, as a path below drive_c.
folder() {
    local expanded
    # Wine quotes an argument with spaces, and echo prints the quotes.
    expanded="$("$wine" cmd /c echo "$1" | tr -d '\r"')"
    realpath -m --relative-to="$drive_c" "$("$wine" winepath -u "$expanded" | tr -d '\r')"
}
# Each route's VST3 folder, program folder and Start-menu folder, as the README names them.
route_folders() {
    case "$1" in
    AllUsers)
        folder '%CommonProgramFiles%\VST3'
        folder "%ProgramFiles%\\$GRINDLE_COMPANY_NAME\\$GRINDLE_PRODUCT_NAME"
        folder '%ProgramData%\Microsoft\Windows\Start Menu\Programs' ;;
    CurrentUser)
        folder '%LOCALAPPDATA%\Programs\Common\VST3'
        folder "%LOCALAPPDATA%\Programs\\$GRINDLE_COMPANY_NAME\\$GRINDLE_PRODUCT_NAME"
        folder '%APPDATA%\Microsoft\Windows\Start Menu\Programs' ;;
    esac
}
installer_route() { # AllUsers | CurrentUser
    local route="$1" root other profile vst3 program_dir start_menu program_path quiet
    local installed_bundle uninstaller switches location expected
    echo "== The installer under Wine, for $route"
    profile="$(folder '%USERPROFILE%')"
    if [ "$route" = AllUsers ]; then root=HKLM other=HKCU; else root=HKCU other=HKLM; fi
    { read -r vst3; read -r program_dir; read -r start_menu; } < <(route_folders "$route")
    entries_now >"$work/before-$route"
    "$wine" "$installer" /S "/$route" || fail "$route: the installer failed"
    /usr/lib/wine/wineserver -w
    entries_now | comm -13 "$work/before-$route" - >"$work/added-$route"
    cmp "$drive_c/$vst3/$bundle_name/Contents/x86_64-win/$bundle_name" "$module" ||
        fail "$route: the bundle is not in $vst3"
    cmp "$drive_c/$program_dir/$(basename "$program_exe")" "$program_exe" ||
        fail "$route: the program is not in $program_dir"
    [ -s "$drive_c/$program_dir/LICENSE.txt" ] || fail "$route: no licence in $program_dir"
    program_path="$("$wine" winepath -w "$drive_c/$program_dir/$(basename "$program_exe")" | tr -d '\r')"
    grep -qaF "$program_path" "$drive_c/$start_menu/$GRINDLE_PRODUCT_NAME.lnk" ||
        fail "$route: no Start-menu entry for $program_path in $start_menu"
    if [ "$route" = CurrentUser ] && grep -v "^\./$profile/" "$work/added-$route"; then
        fail "$route: the installer wrote outside the user's profile"
    fi
    "$wine" reg query "$root\\$key" >"$work/entry-$route" || fail "$route: no entry under $root"
    ! "$wine" reg query "$other\\$key" >/dev/null 2>&1 || fail "$route: an entry under $other too"
    grep DisplayName "$work/entry-$route" | grep -qF "$GRINDLE_PRODUCT_NAME" ||
        fail "$route: the entry has no name"
    # Add/Remove Programs opens this folder: the program's, where the uninstaller is too.
    location="$(sed -n 's/.*InstallLocation *REG_SZ *//p' "$work/entry-$route" | tr -d '\r')"
    expected="$("$wine" winepath -w "$drive_c/$program_dir" | tr -d '\r')"
    [ "${location,,}" = "${expected,,}" ] ||
        fail "$route: InstallLocation is $location, not the program's folder"
    quiet="$(sed -n 's/.*QuietUninstallString *REG_SZ *//p' "$work/entry-$route" | tr -d '\r')"
    echo "  $route: $(wc -l <"$work/added-$route") files and folders added, in $vst3," \
        "$program_dir and $start_menu; $root entry, silent removal: $quiet"

    installed_bundle="$("$wine" winepath -w "$drive_c/$vst3/$bundle_name" | tr -d '\r')"
    riff_at 44100
    linux_renders knobs-44100 44100 "${knobs[@]}"
    "$wine" "$render_exe" --plugin "$installed_bundle" --bits 32 "${knobs[@]}" \
        "$work/riff-44100.wav" "$work/installed-$route.wav"
    echo -n "  $route: the installed bundle: "
    scripts/compare-audio.py "$work/linux-knobs-44100.wav" "$work/installed-$route.wav" ||
        fail "$route: the installed bundle renders differently"

    # What Add/Remove Programs runs for a silent removal: the quoted program, then its switches.
    uninstaller="$(sed 's/^"\([^"]*\)".*/\1/' <<<"$quiet")"
    read -ra switches <<<"$(sed 's/^"[^"]*" *//' <<<"$quiet")"
    "$wine" "$uninstaller" "${switches[@]}" || fail "$route: the uninstaller failed"
    /usr/lib/wine/wineserver -w
    ! "$wine" reg query "$root\\$key" >/dev/null 2>&1 || fail "$route: the uninstaller left its entry"
    entries_now >"$work/after-$route"
    diff "$work/before-$route" "$work/after-$route" || fail "$route: drive_c differs after removal"
    echo "  $route: removed; drive_c as before"
}

case "$check" in
    prefix | dll | renders | editor | program) "$check" ;;
    installer) installer_route "$1" ;;
    *) fail "no check $check" ;;
esac
