#!/usr/bin/env bash
# Checks what scripts/build-arm64.sh built into ARM64_DIR under qemu against the x86-64 build in
# X86_DIR, one check a run:
#   test-arm64.sh ARM64_DIR X86_DIR CHECK
# CHECK is renders (an excerpt of the demo riff through every plug-in bundle, at three rates and
# both drive stages, bit for bit as the x86-64 build renders it), program (the standalone program
# on screen under Xvfb) or package (lintian on the arm64 package). CTest runs each as a test of its
# own (tests/formats/CMakeLists.txt). Exits 77 when qemu, the arm64 libraries or the build are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."

arm64="$(realpath -m "$1")"
x86="$(realpath "$2")"
check="$3"
if ! command -v qemu-aarch64 >/dev/null; then
    echo "SKIP: no qemu-aarch64 (scripts/setup.sh arm64 installs it)"
    exit 77
fi
if [ ! -e /lib/ld-linux-aarch64.so.1 ]; then
    echo "SKIP: no arm64 libraries (scripts/setup.sh arm64 installs them)"
    exit 77
fi
if [ ! -f "$arm64/identity.env" ]; then
    echo "SKIP: no arm64 build in $arm64 (scripts/build-arm64.sh $arm64 builds it)"
    exit 77
fi
# The build's names, exported for the Python checks too.
set -a
. "$arm64/identity.env"
set +a
artefacts="$arm64/$GRINDLE_ARTEFACTS"
x86_artefacts="$x86/$GRINDLE_ARTEFACTS"
if [ ! -x "$artefacts/grindle-render" ]; then
    echo "SKIP: no arm64 build in $arm64 (scripts/build-arm64.sh $arm64 builds it)"
    exit 77
fi
work="$arm64/checks/$check"
rm -rf "$work"
mkdir -p "$work"
# The arm64 loader and libraries are the machine's own, beside the amd64 ones.
qemu=(qemu-aarch64 -L /)

fail() {
    echo "test-arm64: $*" >&2
    exit 1
}

# Every knob away from its default, the gains too.
settings=(--set p0=0.8 --set p1=0.3 --set p2=0.65 --set pregain=4.5 --set postgain=-3.7
          --set drywet=63)

# A home of its own for each build: JUCE's LV2 hosting reads ~/.lv2 before the path it is given,
# so it must find that build's bundle there and no other, and is given that one.
home_for() { # ARTEFACTS FOLDER
    mkdir -p "$2/.lv2"
    ln -sfn "$1"/LV2/*.lv2 "$2/.lv2/"
}

render_in() { # BUILD FORMAT BUNDLE INPUT OPTION...: through that build's bundle into BUILD.wav
    local build="$1" format="$2" bundle="$3" input="$4" home="$work/$1-home" plugin
    shift 4
    local run=("$x86_artefacts/grindle-render")
    [ "$build" = x86 ] || run=("${qemu[@]}" "$artefacts/grindle-render")
    if [ "$format" = LV2 ]; then
        plugin="$home/.lv2/$bundle"
    else
        plugin="$(dirname "${run[-1]}")/$format/$bundle"
    fi
    HOME="$home" "${run[@]}" "$@" --plugin "$plugin" --bits 32 "${settings[@]}" \
        "$input" "$work/$build.wav"
}

renders() {
    echo "== Renders under qemu against x86-64"
    local rate stage format bundle name input
    home_for "$artefacts" "$work/arm64-home"
    home_for "$x86_artefacts" "$work/x86-home"
    for rate in 44100 48000 96000; do
        # Qemu runs the plug-in some thirty times slower than the processor would: an excerpt
        # of a second, the right channel a little later so that the two differ.
        input="$work/riff-$rate.wav"
        sox -q resources/demo/riff.flac -b 32 -e floating-point "$input" rate -v "$rate" \
            remix 1 1 delay 0 0.013 trim 0 1
        for stage in base four-times; do
            for format in VST3 LV2; do
                for bundle in "$artefacts/$format"/*; do
                    [ -e "$bundle" ] || continue
                    name="$(basename "$bundle")"
                    [ -e "$x86_artefacts/$format/$name" ] ||
                        fail "the x86-64 build has no $format/$name"
                    render_in x86 "$format" "$name" "$input" --stage "$stage"
                    render_in arm64 "$format" "$name" "$input" --stage "$stage"
                    echo -n "  $format, $rate Hz, $stage stage: "
                    scripts/compare-audio.py "$work/x86.wav" "$work/arm64.wav" ||
                        fail "the arm64 $format render at $rate Hz, $stage stage, differs"
                done
            done
        done
    done
}

program() {
    echo "== The standalone program under qemu and Xvfb"
    xvfb-run -a -s "-screen 0 800x700x24" /usr/bin/python3 tests/formats/arm64_standalone_check.py \
        "$artefacts/Standalone/$GRINDLE_PROGRAM_NAME" docs/editor.png "$work/standalone-arm64.png" |
        sed 's/^/  /' || fail "the program did not show the pedal and quit on a close request"
}

package() {
    echo "== The arm64 package"
    local deb architecture
    deb="$arm64/${GRINDLE_PACKAGE_NAME}_${PROJECT_VERSION}_arm64.deb"
    [ -f "$deb" ] || fail "no $deb"
    architecture="$(dpkg-deb -f "$deb" Architecture)"
    [ "$architecture" = arm64 ] || fail "the package says Architecture: $architecture"
    grep -qF "./usr/lib/vst3/$GRINDLE_PRODUCT_NAME.vst3/Contents/aarch64-linux/" <<<"$(dpkg-deb -c "$deb")" ||
        fail "the VST3 binary is not in Contents/aarch64-linux"
    # Every binary in the package is built for arm64.
    dpkg-deb -x "$deb" "$work/contents"
    local binary kinds
    while IFS= read -r -d '' binary; do
        kinds="$(file -b "$binary")"
        grep -q "ARM aarch64" <<<"$kinds" || fail "${binary#"$work/contents"} is $kinds"
    done < <(find "$work/contents" -type f \( -name '*.so' -o -path '*/bin/*' \) -print0)
    lintian --fail-on error "$deb" >"$work/lintian" 2>&1 ||
        { cat "$work/lintian"; fail "lintian reports errors"; }
    sed 's/^/  /' "$work/lintian"
    echo "  $(basename "$deb"): Architecture arm64, every binary aarch64, lintian: no errors"
}

case "$check" in
    renders | program | package) "$check" ;;
    *) fail "no check $check" ;;
esac
