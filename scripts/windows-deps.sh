#!/usr/bin/env bash
# Cross-builds the libraries that Debian's JUCE takes from the system (libpng, libjpeg) and the one
# the renderer reads FLAC with, from Debian's own source packages, into DIR/prefix. Debian ships
# no MinGW builds of them. A finished prefix is kept: a second run does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$(realpath -m "$1")"
prefix="$dir/prefix"
# The stamp of a prefix that holds the libraries' licences too.
stamp="$prefix/.complete-with-licences"
[ -f "$stamp" ] && exit 0

toolchain="$PWD/cmake/MinGW-w64.cmake"
rm -rf "$dir"
mkdir -p "$dir/src" "$prefix"

# The source package of the release the machine runs; the point release's when the security
# archive lists a newer one that it no longer serves.
fetch() {
    (cd "$dir/src" &&
        { apt-get source -qq "$1" 2>/dev/null || apt-get source -qq "$1/bookworm"; }) >/dev/null
}

build() {
    local name="$1" source
    shift
    source="$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$name*" | head -n 1)"
    cmake -S "$source" -B "$dir/build/$name" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGRINDLE_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" >"$dir/$name.log"
    cmake --build "$dir/build/$name" --parallel "${GRINDLE_JOBS:-$(nproc)}" >>"$dir/$name.log"
    cmake --install "$dir/build/$name" >>"$dir/$name.log"
    # What the Windows zip and installer say of the library: its Debian copyright file.
    mkdir -p "$prefix/licences"
    cp "$source/debian/copyright" "$prefix/licences/$name"
    echo "$source"
}

for package in libjpeg-turbo libpng1.6 flac; do
    fetch "$package"
done

# No nasm here, so no SIMD; JUCE uses the plain libjpeg API only.
jpeg_source="$(build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF)"
build libpng -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >/dev/null
build flac -DBUILD_SHARED_LIBS=OFF -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF >/dev/null

# JUCE's JPEG loader defines JPEG_INTERNALS, so jpeglib.h includes jpegint.h, which is not
# installed. It also wants the `boolean` typedef inside its own namespace, which the Windows
# jconfig.h leaves out once windows.h has brought in rpcndr.h.
cp "$jpeg_source/jpegint.h" "$prefix/include/"
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#/d}' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"

rm -rf "$dir/build"
touch "$stamp"
