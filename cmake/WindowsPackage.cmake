# What a Windows user downloads, packed by cpack beside the build tree's top: a .zip of the VST3
# bundle and the program with instructions for copying by hand, and an NSIS installer
# (installer/NSIS.template.in) when makensis is found. scripts/build-windows.sh makes them.

get_target_property(grindle_program_output TheGrindle_Standalone OUTPUT_NAME)
set(PROGRAM_NAME "${grindle_program_output}${CMAKE_EXECUTABLE_SUFFIX}")

install(TARGETS TheGrindle_VST3
    LIBRARY DESTINATION "${GRINDLE_PRODUCT_NAME}.vst3/Contents/x86_64-win")
install(TARGETS TheGrindle_Standalone RUNTIME DESTINATION .)
# The licence: the project's, the works compiled in and the libraries the Windows build links in
# statically (their Debian copyright files), then the GPL's text, with Windows line ends.
configure_file(resources/copyright.in notices.txt @ONLY)
file(READ "${CMAKE_CURRENT_BINARY_DIR}/notices.txt" grindle_licence)
foreach(part IN ITEMS
        "libjpeg-turbo=${GRINDLE_WINDOWS_PREFIX}/licences/libjpeg-turbo"
        "libpng=${GRINDLE_WINDOWS_PREFIX}/licences/libpng"
        "zlib=/usr/share/doc/libz-mingw-w64-dev/copyright"
        "winpthreads and the MinGW-w64 runtime=/usr/share/doc/mingw-w64-x86-64-dev/copyright"
        "GNU General Public License version 3=/usr/share/common-licenses/GPL-3")
    string(REGEX MATCH "^([^=]*)=(.*)$" part "${part}")
    if(NOT EXISTS "${CMAKE_MATCH_2}")
        message(FATAL_ERROR "No ${CMAKE_MATCH_2} for the licence "
            "(scripts/windows-deps.sh and scripts/setup.sh windows provide it)")
    endif()
    file(READ "${CMAKE_MATCH_2}" text)
    string(APPEND grindle_licence "\n\n==== ${CMAKE_MATCH_1} ====\n\n${text}")
endforeach()
string(REPLACE "\n" "\r\n" grindle_licence "${grindle_licence}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt" "${grindle_licence}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt" DESTINATION .)

# Only the zip holds it: the installer packs the bundle, the program and the licence by name.
# Notepad shows either line ending these days; older tools want CR LF.
configure_file(resources/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/README.txt" DESTINATION .)

set(CPACK_GENERATOR ZIP)
find_program(GRINDLE_MAKENSIS makensis)
if(GRINDLE_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
else()
    message(STATUS "makensis not found: no Windows installer")
endif()
set(CPACK_PACKAGE_NAME "${GRINDLE_PRODUCT_NAME}")
set(CPACK_PACKAGE_VENDOR "${GRINDLE_COMPANY_NAME}")
set(CPACK_PACKAGE_FILE_NAME "${GRINDLE_WINDOWS_PACKAGE}")
# The zip opens onto the bundle, the program and README.txt, with no folder around them.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The installer's own name, set per generator in WindowsPackageNames.cmake.
set(CPACK_GRINDLE_INSTALLER_FILE_NAME "${GRINDLE_WINDOWS_INSTALLER}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/WindowsPackageNames.cmake")
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/installer")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${PROGRAM_NAME}")
set(CPACK_NSIS_UNINSTALL_NAME "Uninstall ${GRINDLE_PRODUCT_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${GRINDLE_COMPANY_NAME} ${GRINDLE_PRODUCT_NAME}")
include(CPack)
