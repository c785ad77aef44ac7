#!/usr/bin/env bash
# Checks the LV2 plug-in, the standalone program and the Debian package with hosts and tools
# that the project did not write. Takes the folder that scripts/build.sh built with the tests.
set -uo pipefail
cd "$(dirname "$0")/.."

build="$(realpath "$1")"
artefacts="$build/TheGrindle_artefacts/Release"
lv2_dir="$artefacts/LV2"
vst3="$artefacts/VST3/The Grindle.vst3"
render="$artefacts/grindle-render"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A home of its own, so that nothing a user installed is loaded instead of the built plug-ins.
export HOME="$work/home"
mkdir -p "$HOME"
passed=0
failed=0

check() { # NAME COMMAND...: runs one check, its output kept for when it fails
    local name="$1"
    shift
    local started=$SECONDS
    if "$@" >"$work/log" 2>&1; then
        passed=$((passed + 1))
        echo "PASS $name ($((SECONDS - started)) s)"
        grep -h '^report:' "$work/log" | sed 's/^report:/    /'
    else
        failed=$((failed + 1))
        echo "FAIL $name"
        sed 's/^/    /' "$work/log"
    fi
}

uri="$(LV2_PATH="$lv2_dir" lv2ls)"

lv2_described() {
    [ "$(wc -l <<<"$uri")" -eq 1 ] || { echo "expected one plug-in, lv2ls found: $uri"; return 1; }
    LV2_PATH="$lv2_dir" lv2info "$uri" >"$work/lv2info" || return 1
    cat "$work/lv2info"
    grep -q '^	Name: *The Grindle$' "$work/lv2info" || { echo "name missing"; return 1; }
    for port in "Audio In 1" "Audio In 2" "Audio Out 1" "Audio Out 2" "Latency"; do
        grep -q "Name: *$port\$" "$work/lv2info" || { echo "no port $port"; return 1; }
    done
    grep -A8 'Name: *Latency$' "$work/lv2info" | grep -q 'reportsLatency' ||
        { echo "the latency port is not marked as reporting latency"; return 1; }
    grep -q 'Class: *http://lv2plug.in/ns/extensions/ui#X11UI' "$work/lv2info" ||
        { echo "no editor (X11 UI)"; return 1; }
    /usr/bin/python3 tests/formats/lv2_parameters.py "$lv2_dir/The Grindle.lv2" "$uri" || return 1
    echo "report: lv2info: <$uri>, $(grep -c '^	Port ' "$work/lv2info") ports, latency port marked"
}

# The demo riff through the LV2 and through the VST3, at three rates, mono and stereo: at the
# default settings the same samples, bit for bit. With every knob away from its default, JUCE's
# LV2 client prepares the plug-in before the host hands it the settings, so the LV2 ramps to them
# over its first tenth of a second, where the VST3 starts at them; after that they must agree.
lv2_renders_like_vst3() {
    local settings=(--set pregain=4.5 --set postgain=-2.25 --set drywet=85 --set p0=0.8
                    --set p1=0.3 --set p2=0.7)
    local rate channels input compared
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
            cmp "$work/vst3.wav" "$work/lv2.wav" || return 1
            render_both "$input" "${settings[@]}" || return 1
            # The formats bring the knobs in differently at the start; what that leaves
            # in the tone stage dies away with its slowest mode, a quarter of a second.
            compared="$(/usr/bin/python3 tests/formats/compare_renders.py "$work/vst3.wav" \
                "$work/lv2.wav" 1.0 1e-5)" || { echo "$compared"; return 1; }
            echo "report: $rate Hz, $channels channel(s): identical at the defaults; knobs moved: $compared"
        done
    done
}

render_both() { # INPUT [SETTING...]: renders through the VST3 and the LV2, as 32-bit floats
    local input="$1"
    shift
    "$render" "$@" --bits 32 --plugin "$vst3" "$input" "$work/vst3.wav" 2>"$work/render" &&
        "$render" "$@" --bits 32 --plugin "$lv2_dir/The Grindle.lv2" "$input" "$work/lv2.wav" \
            2>"$work/render" || { cat "$work/render"; return 1; }
}

ardour_passes_audio() {
    LV2_PATH="$lv2_dir" GRINDLE_LV2_URI="$uri" GRINDLE_SESSION="$work/session" \
        timeout 300 ardour7-lua tests/formats/ardour_check.lua >"$work/ardour" 2>&1
    local code=$?
    cat "$work/ardour"
    [ $code -eq 0 ] && grep -q '^ardour: .* running' "$work/ardour" || return 1
    grep '^ardour: ' "$work/ardour" | sed 's/^/report: /'
}

standalone_runs() {
    xvfb-run -a -s "-screen 0 800x700x24" /usr/bin/python3 tests/formats/standalone_check.py \
        "$artefacts/Standalone/the-grindle" "$build/standalone.png" | sed 's/^standalone:/report:/'
}

standalone_plays_on_jack() {
    xvfb-run -a -s "-screen 0 800x700x24" /usr/bin/python3 tests/formats/standalone_jack_check.py \
        "$artefacts/Standalone/the-grindle"
}

package_installs_and_removes() {
    local deb="$build/the-grindle_1.0.0_amd64.deb"
    rm -f "$deb"
    scripts/build-deb.sh "$build" >"$work/cpack" 2>&1 || { cat "$work/cpack"; return 1; }
    dpkg-deb -I "$deb" control
    dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' \
        >"$work/contents"
    local expected=(
        "./usr/lib/vst3/The Grindle.vst3/Contents/x86_64-linux/The Grindle.so"
        "./usr/lib/lv2/The Grindle.lv2/libThe Grindle.so"
        "./usr/lib/lv2/The Grindle.lv2/manifest.ttl"
        "./usr/lib/lv2/The Grindle.lv2/dsp.ttl"
        "./usr/bin/the-grindle"
        "./usr/share/applications/the-grindle.desktop"
        "./usr/share/icons/hicolor/256x256/apps/the-grindle.png"
        "./usr/share/icons/hicolor/48x48/apps/the-grindle.png"
        "./usr/share/doc/the-grindle/copyright"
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
    lintian --fail-on error "$deb" >"$work/lintian" 2>&1
    local lint=$?
    cat "$work/lintian"
    [ $lint -eq 0 ] || { echo "lintian reports errors"; return 1; }

    dpkg -i "$deb" || return 1
    local found module
    found="$(env -u LV2_PATH lv2ls | grep -xF "$uri")"
    GRINDLE_MODULE_BINARY="/usr/lib/vst3/The Grindle.vst3/Contents/x86_64-linux/The Grindle.so" \
        "$build/tests/module/grindle_module_tests" >"$work/module" 2>&1
    module=$?
    tail -3 "$work/module"
    dpkg -r the-grindle || return 1
    [ -n "$found" ] || { echo "lv2ls did not find the installed LV2"; return 1; }
    [ $module -eq 0 ] || { echo "the module test failed on the installed VST3"; return 1; }
    while read -r path; do
        path="/${path#./}"
        if [ -f "$path" ] || [ -L "$path" ]; then
            echo "left behind: $path"
            return 1
        fi
    done <"$work/contents"
    for path in "/usr/lib/vst3/The Grindle.vst3" "/usr/lib/lv2/The Grindle.lv2" \
        /usr/share/doc/the-grindle; do
        [ ! -e "$path" ] || { echo "left behind: $path"; return 1; }
    done
    if dpkg-query -W -f='${Status}' the-grindle 2>/dev/null | grep -q ' installed$'; then
        echo "dpkg still lists the package as installed"
        return 1
    fi
    echo "report: $(wc -l <"$work/contents") entries, Depends: $depends"
    echo "report: lintian: $(grep -c . "$work/lintian") lines, no errors"
    echo "report: installed: lv2ls found <$found>, module test passed; removed: nothing left"
}

# What scripts/main.sh installs, where a user's hosts and desktop find it.
installed_for() { # HOME
    local home="$1" path
    for path in "$home/.vst3/The Grindle.vst3/Contents/x86_64-linux/The Grindle.so" \
        "$home/.lv2/The Grindle.lv2/manifest.ttl" "$home/.local/bin/the-grindle" \
        "$home/.local/share/applications/the-grindle.desktop" \
        "$home/.local/share/icons/hicolor/256x256/apps/the-grindle.png"; do
        [ -f "$path" ] || { echo "not installed: $path"; return 1; }
    done
    [ -x "$home/.local/bin/the-grindle" ] || { echo "the program is not executable"; return 1; }
    desktop-file-validate "$home/.local/share/applications/the-grindle.desktop" || return 1
    HOME="$home" env -u LV2_PATH lv2ls | grep -qxF "$uri" || { echo "lv2ls misses ~/.lv2"; return 1; }
}

user_install() {
    env -u SUDO_USER scripts/install-for-user.sh "$build" || return 1
    installed_for "$HOME" || return 1
    echo "report: installed into the user's home; lv2ls finds the LV2 in ~/.lv2"
    if [ "$(id -u)" -ne 0 ]; then
        echo "report: the install through sudo is not checked: this runs without root"
        return 0
    fi
    # Through sudo: into the invoking user's home, owned by that user, nothing into root's.
    local user=grindle-install-check home="$work/user"
    chmod 755 "$work"
    userdel "$user" 2>/dev/null
    useradd --home-dir "$home" --create-home --shell /usr/sbin/nologin "$user" || return 1
    rm -rf "$HOME" && mkdir "$HOME"
    SUDO_USER="$user" scripts/install-for-user.sh "$build"
    local code=$?
    local strangers root_files
    strangers="$(find "$home" ! -user "$user")"
    root_files="$(find "$HOME" -mindepth 1)"
    installed_for "$home"
    local found=$?
    userdel "$user"
    [ $code -eq 0 ] && [ $found -eq 0 ] || return 1
    [ -z "$strangers" ] || { echo "not the user's: $strangers"; return 1; }
    [ -z "$root_files" ] || { echo "installed into root's home: $root_files"; return 1; }
    echo "report: through sudo: into the invoking user's home, every file theirs"
}

check "user install (scripts/main.sh)" user_install
check "LV2 described by lv2ls and lv2info" lv2_described
check "LV2 renders like the VST3" lv2_renders_like_vst3
if command -v ardour7-lua >/dev/null; then
    check "Ardour runs the LV2 on a track" ardour_passes_audio
else
    echo "SKIP Ardour runs the LV2 on a track: ardour7-lua is not installed (Debian package ardour)"
fi
check "standalone starts, shows the pedal, quits" standalone_runs
check "standalone on JACK: one guitar in, both speakers out" standalone_plays_on_jack
check "Debian package builds, installs and removes" package_installs_and_removes

echo "formats: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
