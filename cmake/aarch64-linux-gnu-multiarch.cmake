# Cross-builds the whole plug-in for 64-bit ARM Linux from Debian's multiarch arm64 packages
# (scripts/setup.sh arm64): their libraries sit in /usr/lib/aarch64-linux-gnu beside the host's,
# their headers in /usr/include. Built programs (the build-time tools among them) run under qemu
# with the machine's own root, where the arm64 loader and libraries are.
include("${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# No separate root: the target's files are found by their multiarch folders.
unset(CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
# The host's pkg-config adds the host's include folder; the cross one reads the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
