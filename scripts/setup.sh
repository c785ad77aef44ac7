#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it installs only what is
# missing and refreshes the package lists only when an install needs it.
set -euo pipefail

packages=(
    # build
    cmake ninja-build ccache pkg-config g++ clang libclang-rt-14-dev clang-format
    juce-modules-source libeigen3-dev libgtest-dev libbenchmark-dev
    libcurl4-gnutls-dev libflac-dev libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    # the standalone program's JACK devices (JACK's header; libjack itself is loaded at run time)
    libjack-jackd2-dev
    # editor tests and screenshots
    xvfb xauth imagemagick
    # model training, circuit reference and artwork
    python3 python3-torch libopenblas0-serial python3-numpy python3-scipy python3-soundfile python3-matplotlib
    python3-pil fonts-play ngspice fluidsynth fluid-soundfont-gm sox fonts-dejavu-core
    # LV2, standalone and Debian package checks: LV2 hosts and readers (lilv's tools, serd's Turtle
    # reader, a headless DAW), closing a window as a desktop does, building and checking the package
    lilv-utils serdi ardour python3-xlib dpkg-dev file lintian desktop-file-utils
    # the standalone program on JACK: a server on its dummy backend and a client to play and record
    jackd2 python3-jack-client python3-numpy
    # 64-bit Windows: MinGW-w64 with posix threads, the libraries cross-built from Debian's source
    # packages (dpkg-dev unpacks them), NSIS for the installer, Wine to test them
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev nsis wine64
)

# scripts/windows-deps.sh fetches Debian's source packages: the archive the machine already
# uses, for sources too.
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/debian-src.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/debian-src.list
    fi
    apt-get update
fi

missing=()
for p in "${packages[@]}"; do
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
