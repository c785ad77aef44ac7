# What a Windows user downloads, packed by cpack beside the build tree's top: a .zip of the VST3
# bundle and the program with instructions for copying by hand, and an NSIS installer
# (installer/NSIS.template.in) when makensis is found. scripts/build-windows.sh makes them.

get_target_property(grindle_program_output TheGrindle_Standalone OUTPUT_NAME)
set(PROGRAM_NAME "${grindle_program_output}${CMAKE_EXECUTABLE_SUFFIX}")

install(TARGETS TheGrindle_VST3
    LIBRARY DESTINATION "${GRINDLE_PRODUCT_NAME}.vst3/Contents/x86_64-win")
install(TARGETS TheGrindle_Standalone RUNTIME DESTINATION .)
# Only the zip holds it: the installer packs the bundle and the program by name.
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
