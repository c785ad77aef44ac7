#!/usr/bin/env bash
# Installs the Debian packages of the groups named (every group when none is named):
#   build    building, installing and running the plug-ins and the program (scripts/main.sh)
#   test     the tests and the hosts and tools they check the formats with
#   windows  the 64-bit Windows cross-build, its installer and Wine to test them
#   model    model training, the circuit reference, the artwork and the demo riff
#   cross    the network core's tests built for aarch64 and run under qemu
#   arm64    the plug-in, program and package cross-built for 64-bit ARM (scripts/build-arm64.sh)
#            from Debian's arm64 libraries: it adds the arm64 architecture to dpkg, and multiarch
#            then raises the amd64 twins of those libraries to the archive's current point release
# Safe to run again: it installs only what is missing and refreshes the package lists only when
# an install needs it.
set -euo pipefail

build=(
    cmake ninja-build ccache pkg-config g++ dpkg-dev file
    juce-modules-source libeigen3-dev
    libcurl4-gnutls-dev libflac-dev libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    # the standalone program's JACK devices (JACK's header; libjack itself is loaded at run time)
    libjack-jackd2-dev
    # the LV2 entry's headers
    lv2-dev
)
test=(
    libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy
    # editor tests and screenshots
    xvfb xauth imagemagick
    # LV2 hosts and readers (lilv's tools, serd's Turtle reader and sord's validator, LV2's core
    # vocabulary, a headless DAW, a DAW run under Xvfb, two hosts that render files), closing a
    # window as a desktop does, checking the package and comparing renders
    lilv-utils serdi sordi lv2-dev ardour qtractor ecasound lv2file python3-xlib python3-pil lintian
    desktop-file-utils
    sox python3-numpy python3-soundfile
    # what an LV2 host reads of the parameters, and the standalone program on JACK: jalv, a JACK
    # server on its dummy backend and a client to play and record
    jalv jackd2 python3-jack-client
)
windows=(
    # MinGW-w64 with posix threads, the libraries cross-built from Debian's source packages
    # (dpkg-dev unpacks them), NSIS for the installer, Wine to test them
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev nsis wine64
)
model=(
    python3 python3-torch libopenblas0-serial python3-numpy python3-scipy python3-soundfile
    python3-matplotlib python3-pil fonts-play ngspice fluidsynth fluid-soundfont-gm sox
    fonts-dejavu-core
)
cross=(
    g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user
    # GoogleTest's sources, built for the target
    libgtest-dev
)

arm64=(
    g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user
    # the cross pkg-config (the host's adds the host's multiarch include folder)
    pkgconf:arm64
    libasound2-dev:arm64 libcurl4-gnutls-dev:arm64 libfreetype-dev:arm64 libfontconfig1-dev:arm64
    libx11-dev:arm64 libxext-dev:arm64 libxrandr-dev:arm64 libxinerama-dev:arm64
    libxcursor-dev:arm64 libxcomposite-dev:arm64 libjack-jackd2-dev:arm64 libflac-dev:arm64
    libpng-dev:arm64 libjpeg-dev:arm64
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build test windows model cross arm64)

packages=()
for group in "${groups[@]}"; do
    case "$group" in
        build | test | windows | model | cross | arm64) ;;
        *)
            echo "setup: no group '$group' (build, test, windows, model, cross, arm64)" >&2
            exit 2
            ;;
    esac
    declare -n list="$group"
    packages+=("${list[@]}")
    unset -n list
done

# scripts/windows-deps.sh fetches Debian's source packages: the archive the machine already
# uses, for sources too.
if [[ " ${groups[*]} " == *" windows "* ]] &&
    ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/debian-src.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/debian-src.list
    fi
    apt-get update
fi

# The :arm64 packages need dpkg to know the architecture and apt the lists for it.
if [[ " ${groups[*]} " == *" arm64 "* ]] &&
    ! dpkg --print-foreign-architectures | grep -qx arm64; then
    dpkg --add-architecture arm64
    apt-get update
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_install() { apt-get install -y --no-install-recommends "${missing[@]}"; }
if ! apt_install; then
    apt-get update
    apt_install
fi
