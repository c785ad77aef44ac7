#!/usr/bin/env bash
# Checks the LV2 plug-in, the standalone program and the Debian package with hosts and tools
# that the project did not write. Takes the folder that scripts/build-deb.sh built with the tests
# and the name of one check (a function below); CTest runs each as a test of its own
# (tests/formats/CMakeLists.txt). Exits 77 when what the check needs was not built.
set -uo pipefail
cd "$(dirname "$0")/.."

build="$(realpath "$1")"
check="$2"
# The build's names, exported for the Python checks too.
set -a
. "$build/identity.env"
set +a
artefacts="$build/$GRINDLE_ARTEFACTS"
lv2_dir="$artefacts/LV2"
lv2_bundle="$GRINDLE_PRODUCT_NAME.lv2"
vst3="$artefacts/VST3/$GRINDLE_PRODUCT_NAME.vst3"
render="$artefacts/grindle-render"
program="$artefacts/Standalone/$GRINDLE_PROGRAM_NAME"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
package="$GRINDLE_PACKAGE_NAME"
deb="$build/${package}_${PROJECT_VERSION}_amd64.deb"

# The machine as the checks found it: the Debian package's state, the user's plug-in folders and
# the program's files in ~/.local (through sudo, in the home of the user who ran sudo). Noted
# before the first check, compared after the last.
mapfile -t watched < <(. scripts/home-install.sh && load_identity "$build" &&
    printf '%s\n' "$vst3" "$home/.lv2" && home_paths program)
machine_state() {
    dpkg-query -W -f='${db:Status-Status} ${Version}\n' "$package" 2>/dev/null || echo absent
    find "${watched[@]}" -printf '%p %s %T@\n' 2>/dev/null | sort | md5sum
}
found_as="$build/machine-as-found"

# A home of its own: nothing the user installed is loaded instead of the built plug-ins. JUCE's
# LV2 hosting reads ~/.lv2 first, whatever LV2_PATH says, and keeps the first bundle it finds
# with a URI, so this home's .lv2 links the built bundle; lilv's tools and Ardour are given an
# LV2_PATH holding the build's LV2 folder only.
export HOME="$work/home"
mkdir -p "$HOME/.lv2"
ln -s "$lv2_dir/$lv2_bundle" "$HOME/.lv2/"
unset VST3_DIR SUDO_USER

uri="$(LV2_PATH="$lv2_dir" lv2ls)"

lv2_described() {
    [ "$(wc -l <<<"$uri")" -eq 1 ] || { echo "expected one plug-in, lv2ls found: $uri"; return 1; }
    # Beside the build's bundle, LV2's core vocabulary only: lilv learns the classes from it.
    mkdir -p "$work/lv2-core" && ln -sfn /usr/lib/lv2/core.lv2 "$work/lv2-core/"
    LV2_PATH="$lv2_dir:$work/lv2-core" lv2info "$uri" >"$work/lv2info" || return 1
    cat "$work/lv2info"
    grep -q "^	Name: *$GRINDLE_PRODUCT_NAME\$" "$work/lv2info" || { echo "name missing"; return 1; }
    grep -q '^	Class: *Distortion Plugin$' "$work/lv2info" || { echo "not a distortion"; return 1; }
    grep -q '^	Author Email: *mailto:[^@ ]*@' "$work/lv2info" ||
        { echo "no mailto: address"; return 1; }
    for port in "Audio In 1" "Audio In 2" "Audio Out 1" "Audio Out 2" "Latency"; do
        grep -q "Name: *$port\$" "$work/lv2info" || { echo "no port $port"; return 1; }
    done
    grep -A8 'Name: *Latency$' "$work/lv2info" | grep -q 'reportsLatency' ||
        { echo "the latency port is not marked as reporting latency"; return 1; }
    grep -q 'Class: *http://lv2plug.in/ns/extensions/ui#X11UI' "$work/lv2info" ||
        { echo "no editor (X11 UI)"; return 1; }
    /usr/bin/python3 tests/formats/lv2_parameters.py "$lv2_dir/$lv2_bundle" "$uri" \
        "$build/parameters.json" "$work/lv2info" || return 1
    echo "report: lv2info: <$uri>, class Distortion Plugin, $(grep -c '^	Port ' "$work/lv2info")" \
        "ports, latency port marked"
}

# The demo riff through the LV2 and through the VST3, at three rates, mono and stereo, at the
# default settings and with every knob away from its default: the same samples, bit for bit, from
# the first one on, although JUCE's LV2 client prepares the plug-in before the host hands it the
# settings.
lv2_renders_like_vst3() {
    local settings=(--set pregain=4.5 --set postgain=-2.25 --set drywet=85 --set p0=0.8
                    --set p1=0.3 --set p2=0.7)
    local rate channels input
    for rate in 44100 48000 96000; do
        for channels in 1 2; do
            input="$work/riff-$rate-$channels.wav"
            if [ "$channels" -eq 1 ]; then
                sox resources/demo/riff.flac -b 24 "$input" rate -v "$rate" || return 1
            else # the right channel a little later, so that the two differ
                sox resources/demo/riff.flac -b 24 "$input" rate -v "$rate" \
                    remix 1 1 delay 0 0.013 trim 0 14 || return 1
            fi
            render_both "$input" || return 1
            scripts/compare-audio.py "$work/vst3.wav" "$work/lv2.wav" || return 1
            render_both "$input" "${settings[@]}" || return 1
            scripts/compare-audio.py "$work/vst3.wav" "$work/lv2.wav" || return 1
            echo "report: $rate Hz, $channels channel(s): identical at the defaults and with the knobs moved"
        done
    done
}

render_both() { # INPUT [SETTING...]: renders through the VST3 and the LV2, as 32-bit floats
    local input="$1"
    shift
    "$render" "$@" --bits 32 --plugin "$vst3" "$input" "$work/vst3.wav" 2>"$work/render" &&
        "$render" "$@" --bits 32 --plugin "$lv2_dir/$lv2_bundle" "$input" "$work/lv2.wav" \
            2>"$work/render" || { cat "$work/render"; return 1; }
}

# The latency a new instance reports at 48000 Hz, as grindle-render reads it through the LV2.
lv2_latency_at_48k() {
    /usr/bin/python3 -c 'import sys, wave
w = wave.open(sys.argv[1], "wb"); w.setnchannels(1); w.setsampwidth(2); w.setframerate(48000)
w.writeframes(bytes(9600)); w.close()' "$work/silence.wav" &&
        "$render" --plugin "$lv2_dir/The Grindle.lv2" "$work/silence.wav" "$work/silence-out.wav" |
        sed -n 's/.*, latency \([0-9]*\) samples.*/\1/p'
}

ardour_passes_audio() {
    local latency
    latency="$(lv2_latency_at_48k)"
    [ -n "$latency" ] || { echo "grindle-render named no latency"; return 1; }
    LV2_PATH="$lv2_dir" GRINDLE_LV2_URI="$uri" GRINDLE_SESSION="$work/session" \
        GRINDLE_LATENCY="$latency" \
        timeout 300 ardour7-lua tests/formats/ardour_check.lua >"$work/ardour" 2>&1
    local code=$?
    cat "$work/ardour"
    [ $code -eq 0 ] && grep -q '^ardour: .* running' "$work/ardour" || return 1
    grep '^ardour: ' "$work/ardour" | sed 's/^/report: /'
}

# What Ardour's controls read and the plug-in holds, in a new session and in one saved with the
# LV2 that JUCE's client built.
lv2_hosts_read_parameters() {
    LV2_PATH="$lv2_dir" /usr/bin/python3 tests/formats/lv2_host_values.py "$uri" "$work" \
        "$build/parameters.json" tests/data/lv2/legacy-session
}

# What Qtractor's controls read and the plug-in holds, on a new instance, with values set, after
# reopening and in a session of the LV2 that JUCE's client built; ALSA's sequencer stands in where
# the machine has none (tests/formats/CMakeLists.txt).
qtractor_reads_parameters() {
    local stand_in=""
    [ -e /dev/snd/seq ] || stand_in="$GRINDLE_SEQUENCER_STAND_IN"
    LV2_PATH="$lv2_dir" GRINDLE_PRELOAD="$stand_in" xvfb-run -a -s "-screen 0 1024x768x24" \
        /usr/bin/python3 tests/formats/qtractor_check.py "$uri" "$work" "$build/parameters.json" \
        tests/data/lv2/legacy-session/plugins/189/state1/state.ttl
}

# Console jalv on a JACK server of its own, driven by the controls' symbols.
jalv_console() {
    LV2_PATH="$lv2_dir" /usr/bin/python3 tests/formats/jalv_console_check.py "$uri" \
        "$build/parameters.json" tests/data/lv2/legacy-session/plugins/189/state1
}

# The editor in jalv.gtk3, following the host's value of a knob.
lv2_editor_in_jalv() {
    LV2_PATH="$lv2_dir" xvfb-run -a -s "-screen 0 800x600x24" /usr/bin/python3 \
        tests/formats/lv2_editor_check.py "$uri" "$build/lv2-editor.png"
}

# LV2's own validator over the bundle's Turtle, against the vocabularies Debian installs.
lv2_validates() {
    # sord_validate splits its arguments at spaces: the files under a folder without any.
    mkdir -p "$work/ttl" && cp "$lv2_dir/$lv2_bundle/"*.ttl "$work/ttl/" || return 1
    lv2_validate "$work/ttl/"*.ttl >"$work/validate" 2>&1
    grep -v '^Skipping' "$work/validate"
    grep -q '^Found 0 errors' "$work/validate" || return 1
    echo "report: lv2_validate: $(grep '^Found' "$work/validate")"
}

# Hosts that write the plug-in's output to a file as it comes, without making up for its latency:
# bit for bit what the VST3 renders with the same settings, once the latency is dropped, at three
# rates with every knob away from its default.
lv2_file_hosts_render() { # HOST
    local host="$1" rate input
    local settings=(pregain=4.5 postgain=-2.25 drywet=85 pbypass=0 p0=1 p1=0.3 p2=0.7)
    for rate in 44100 48000 96000; do
        input="$work/riff-$rate.wav"
        sox resources/demo/riff.flac -e floating-point -b 32 "$input" rate -v "$rate" \
            remix 1 1 delay 0 0.013 trim 0 8 || return 1
        local sets=() setting
        for setting in "${settings[@]}"; do sets+=(--set "$setting"); done
        "$render" "${sets[@]}" --bits 32 --plugin "$vst3" "$input" "$work/vst3.wav" \
            2>"$work/render" || { cat "$work/render"; return 1; }
        local values=("${settings[@]#*=}")
        rm -f "$work/lv2.wav" # ecasound would write into an existing file
        case "$host" in
            lv2apply)
                local controls=()
                for setting in "${settings[@]}"; do controls+=(-c "${setting%=*}" "${setting#*=}"); done
                LV2_PATH="$lv2_dir" lv2apply -i "$input" -o "$work/lv2.wav" "${controls[@]}" "$uri" ;;
            ecasound) # every control port by position, the host's bypass (Enabled) last
                HOME="$work" LV2_PATH="$lv2_dir" ecasound -q -f:f32_le,2,"$rate" -i "$input" \
                    -o "$work/lv2.wav" -elv2:"$uri,$(IFS=,; echo "${values[*]}"),1" ;;
            lv2file)
                local parameters=()
                for setting in "${settings[@]}"; do parameters+=(-p "${setting/=/:}"); done
                LV2_PATH="$lv2_dir" lv2file -i "$input" -o "$work/lv2.wav" "${parameters[@]}" "$uri" ;;
        esac >"$work/host" 2>&1 || { cat "$work/host"; return 1; }
        scripts/compare-audio.py --delay auto "$work/vst3.wav" "$work/lv2.wav" >"$work/compared" ||
            { cat "$work/compared"; return 1; }
        echo "report: $host, $rate Hz: $(tr '\n' ' ' <"$work/compared")"
    done
}
lv2apply_renders() { lv2_file_hosts_render lv2apply; }
ecasound_renders() { lv2_file_hosts_render ecasound; }
lv2file_renders() { lv2_file_hosts_render lv2file; }

standalone_runs() {
    xvfb-run -a -s "-screen 0 800x700x24" /usr/bin/python3 tests/formats/standalone_check.py \
        "$program" "$build/standalone.png" | sed 's/^standalone:/report:/'
}

standalone_plays_on_jack() {
    xvfb-run -a -s "-screen 0 800x700x24" /usr/bin/python3 tests/formats/standalone_jack_check.py \
        "$program"
}

# The package that scripts/build-deb.sh packed from this build.
package_built() {
    [ -f "$deb" ] || { echo "SKIP: no $deb (scripts/build-deb.sh $build builds it)"; exit 77; }
    local newer
    newer="$(find "$artefacts/VST3" "$artefacts/LV2" "$artefacts/Standalone" -type f -newer "$deb")"
    [ -z "$newer" ] || { echo "$deb is older than the build: $newer"; return 1; }
}

# An empty dpkg database of its own, for dpkg --root and for DPKG_ROOT.
new_dpkg_root() { # FOLDER
    mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates" && touch "$1/var/lib/dpkg/status"
}

# dpkg installs into, and removes from, a root of its own with a database of its own: an
# installed package of the product on the machine is neither replaced nor removed.
dpkg_in() { # ROOT dpkg-ARGUMENTS...
    local root="$1"
    shift
    dpkg --root="$root" --log="$work/dpkg.log" --force-depends "$@" >"$work/dpkg" 2>&1 ||
        { cat "$work/dpkg"; return 1; }
}

# Packed while the home holds an install, the package says so; then it is installed, found by
# lilv and the module test, and removed, all inside a root of its own.
package_installs_and_removes() {
    local root="$work/package-root" user="$work/package-home"
    package_built || return 1
    new_dpkg_root "$root" && mkdir -p "$user" || return 1
    HOME="$user" DPKG_ROOT="$root" scripts/install-for-user.sh "$build" >/dev/null || return 1
    (export HOME="$user" && . scripts/home-install.sh && load_identity "$build" &&
        note_home_install) >"$work/cpack" 2>&1
    grep -qF "Note: $user holds $GRINDLE_PRODUCT_NAME installed" "$work/cpack" &&
        grep -qF scripts/uninstall-for-user.sh "$work/cpack" ||
        { cat "$work/cpack"; echo "no word of the home install"; return 1; }
    dpkg-deb -I "$deb" control
    dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' \
        >"$work/contents"
    local name="$GRINDLE_PRODUCT_NAME" command="$GRINDLE_PROGRAM_NAME"
    local expected=(
        "./usr/lib/vst3/$name.vst3/Contents/x86_64-linux/$name.so"
        "./usr/lib/lv2/$name.lv2/lib$name.so"
        "./usr/lib/lv2/$name.lv2/manifest.ttl"
        "./usr/lib/lv2/$name.lv2/dsp.ttl"
        "./usr/bin/$command"
        "./usr/share/applications/$command.desktop"
        "./usr/share/icons/hicolor/256x256/apps/$command.png"
        "./usr/share/icons/hicolor/48x48/apps/$command.png"
        "./usr/share/doc/$package/copyright"
        "./usr/share/man/man1/$command.1.gz"
    )
    local path
    for path in "${expected[@]}"; do
        grep -qxF "$path" "$work/contents" || { echo "the package lacks $path"; return 1; }
    done
    local depends
    depends="$(dpkg-deb -f "$deb" Depends)"
    for library in libc6 libstdc++6 libfreetype6 libasound2; do
        grep -q "$library" <<<"$depends" || { echo "Depends lacks $library: $depends"; return 1; }
    done
    # The libraries that JUCE's window code loads by name, which no binary links: each one's
    # package, as this machine's dpkg names it.
    local modules loaded owner
    modules="$(sed -n 's/^JUCE_MODULES_DIR:INTERNAL=//p' "$build/CMakeCache.txt")"
    loaded="$(grep -rhoE '"lib[A-Za-z0-9]+\.so\.[0-9]+"' "$modules/juce_gui_basics/native/x11" \
        "$modules/juce_gui_basics/native/juce_linux_Windowing.cpp" | tr -d '"' | sort -u)"
    [ "$(wc -l <<<"$loaded")" -ge 6 ] || { echo "found only $loaded in JUCE's window code"; return 1; }
    for library in $loaded; do
        owner="$(dpkg -S "*/$library" | cut -d: -f1 | sort -u)"
        [ -n "$owner" ] && grep -qE "(^|, )$owner(,|$| )" <<<"$depends" ||
            { echo "Depends lacks $owner, whose $library JUCE loads: $depends"; return 1; }
    done
    local recommends
    recommends="$(dpkg-deb -f "$deb" Recommends)"
    [ "$recommends" = "jackd2 | pipewire-jack" ] ||
        { echo "Recommends: $recommends, not a JACK server"; return 1; }
    lintian --fail-on error "$deb" >"$work/lintian" 2>&1
    local lint=$?
    cat "$work/lintian"
    [ $lint -eq 0 ] || { echo "lintian reports errors"; return 1; }

    dpkg_in "$root" -i "$deb" || return 1
    local found module
    found="$(LV2_PATH="$root/usr/lib/lv2" lv2ls | grep -xF "$uri")"
    local binary="$root/usr/lib/vst3/$name.vst3/Contents/x86_64-linux/$name.so"
    GRINDLE_MODULE_BINARY="$binary" "$build/tests/module/grindle_module_tests" >"$work/module" 2>&1
    module=$?
    tail -3 "$work/module"
    dpkg_in "$root" -r "$package" || return 1
    [ -n "$found" ] || { echo "lv2ls did not find the installed LV2"; return 1; }
    [ $module -eq 0 ] || { echo "the module test failed on the installed VST3"; return 1; }
    local left
    left="$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)"
    [ -z "$left" ] || { echo "left behind: $left"; return 1; }
    for path in "/usr/lib/vst3/$name.vst3" "/usr/lib/lv2/$name.lv2" "/usr/share/doc/$package"; do
        [ ! -e "$root$path" ] || { echo "left behind: $path"; return 1; }
    done
    if DPKG_ROOT="$root" dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
        grep -q ' installed$'; then
        echo "dpkg still lists the package as installed"
        return 1
    fi
    echo "report: $(wc -l <"$work/contents") entries, Depends: $depends; Recommends: $recommends;" \
        "loaded by JUCE: $(tr '\n' ' ' <<<"$loaded")"
    echo "report: lintian: $(grep -c . "$work/lintian") lines, no errors"
    echo "report: packed beside a home install: says to remove it first"
    echo "report: installed in a root of its own: lv2ls found <$found>, module test passed;" \
        "removed: nothing left"
}

# The package installed over an earlier home install: the home install leaves out and removes
# what the package provides, and lilv then finds the plug-in once, with no duplicate.
installs_never_fight() {
    local root="$work/fight-root" user="$work/fight-home"
    package_built || return 1
    new_dpkg_root "$root" && mkdir -p "$user" || return 1
    HOME="$user" DPKG_ROOT="$root" scripts/install-for-user.sh "$build" >/dev/null || return 1
    dpkg_in "$root" -i "$deb" || return 1
    HOME="$user" DPKG_ROOT="$root" scripts/install-for-user.sh "$build" >"$work/install" ||
        { cat "$work/install"; return 1; }
    cat "$work/install"
    local said left scan
    said="$(grep -cF "The Debian package $package provides " "$work/install")"
    left="$(find "$user" ! -type d)"
    scan="$(LV2_PATH="$user/.lv2:$root/usr/lib/lv2" lv2ls 2>&1)"
    dpkg_in "$root" -r "$package" || return 1
    [ "$said" -eq 3 ] || { echo "expected word of 3 parts the package provides"; return 1; }
    [ -z "$left" ] || { echo "a second copy in the home: $left"; return 1; }
    [ "$scan" = "$uri" ] || { echo "lv2ls, expected <$uri> once: $scan"; return 1; }
    echo "report: the package provides the VST3, the LV2 and the program: the home install left" \
        "them out and removed its earlier copies; lv2ls lists the plug-in once, with no warning"
}

# What scripts/main.sh installs, where a user's hosts and desktop find it.
installed_for() { # HOME
    local home="$1" path name="$GRINDLE_PRODUCT_NAME" command="$GRINDLE_PROGRAM_NAME"
    for path in "$home/.vst3/$name.vst3/Contents/x86_64-linux/$name.so" \
        "$home/.lv2/$name.lv2/manifest.ttl" "$home/.local/bin/$command" \
        "$home/.local/share/applications/$command.desktop" \
        "$home/.local/share/icons/hicolor/256x256/apps/$command.png"; do
        [ -f "$path" ] || { echo "not installed: $path"; return 1; }
    done
    [ -x "$home/.local/bin/$command" ] || { echo "the program is not executable"; return 1; }
    desktop-file-validate "$home/.local/share/applications/$command.desktop" || return 1
    LV2_PATH="$home/.lv2" lv2ls | grep -qxF "$uri" || { echo "lv2ls misses ~/.lv2"; return 1; }
}

# The home install with no package installed (a database of its own, empty), and its removal.
user_install() {
    local root="$work/empty-root" user="$work/user-home"
    new_dpkg_root "$root" && mkdir -p "$user" || return 1
    local -x DPKG_ROOT="$root"
    HOME="$user" scripts/install-for-user.sh "$build" || return 1
    installed_for "$user" || return 1
    echo "report: installed into the user's home; lv2ls finds the LV2 in ~/.lv2"
    HOME="$user" scripts/uninstall-for-user.sh "$build" || return 1
    local left
    left="$(find "$user" ! -type d)"
    [ -z "$left" ] || { echo "left behind: $left"; return 1; }
    echo "report: scripts/uninstall-for-user.sh removed every file"
    if [ "$(id -u)" -ne 0 ] || [ "${CI:-}" != true ]; then
        echo "report: the install through sudo is checked in CI (CI=true, as root) only: it" \
            "creates a system user"
        return 0
    fi
    # Through sudo: into the invoking user's home, owned by that user, nothing into root's.
    local account=grindle-install-check home="$work/sudo-user"
    chmod 755 "$work"
    userdel "$account" 2>/dev/null
    useradd --home-dir "$home" --create-home --shell /usr/sbin/nologin "$account" || return 1
    rm -rf "$user" && mkdir "$user"
    HOME="$user" SUDO_USER="$account" scripts/install-for-user.sh "$build"
    local code=$?
    local strangers root_files
    strangers="$(find "$home" ! -user "$account")"
    root_files="$(find "$user" -mindepth 1)"
    installed_for "$home"
    local found=$?
    userdel "$account"
    [ $code -eq 0 ] && [ $found -eq 0 ] || return 1
    [ -z "$strangers" ] || { echo "not the user's: $strangers"; return 1; }
    [ -z "$root_files" ] || { echo "installed into root's home: $root_files"; return 1; }
    echo "report: through sudo: into the invoking user's home, every file theirs"
}

machine_snapshot() {
    machine_state >"$found_as" # find fails on the paths that are not there
    [ -s "$found_as" ]
}

machine_as_found() {
    [ "$(machine_state)" = "$(cat "$found_as")" ] ||
        { echo "the package's state or the user's plug-in folders changed"; return 1; }
    echo "report: $package's package state, the user's ~/.vst3 and ~/.lv2 and the program's" \
        "files in ~/.local as found"
}

[ "$(type -t "$check")" = function ] || { echo "test-formats: no check $check"; exit 2; }
"$check"
