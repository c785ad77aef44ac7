# Read by cpack for each generator: the installer is named apart from the zip.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_GRINDLE_INSTALLER_FILE_NAME}")
endif()
