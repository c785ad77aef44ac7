# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads, so std::thread works).
# GRINDLE_WINDOWS_PREFIX names the folder that holds the cross-built libpng, libjpeg and FLAC.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRINDLE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GRINDLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GRINDLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GRINDLE_MINGW_TRIPLE}-windres)

# try_compile projects see only what is passed through here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRINDLE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${GRINDLE_MINGW_TRIPLE})
if(GRINDLE_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${GRINDLE_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Debian's JUCE and Eigen are found as host packages (JUCE_DIR, Eigen3_DIR).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# No libstdc++, libgcc or winpthread DLL beside the plug-in: hosts load it on its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# MinGW keeps the symbol table in release binaries; without it the plug-in has 8.8 MB, not 14.7.
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
