# What a Windows user downloads: a .zip of the VST3 bundle for copying by hand and an NSIS
# installer, both beside the build tree's top. Target grindle_windows_packages makes them.
set(grindle_bundle "$<TARGET_FILE_DIR:TheGrindle_VST3>/../..")
set(grindle_zip "${CMAKE_BINARY_DIR}/TheGrindle-${PROJECT_VERSION}-win64.zip")
set(grindle_installer "${CMAKE_BINARY_DIR}/TheGrindle-${PROJECT_VERSION}-win64-setup.exe")
set(grindle_installer_script "${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.nsi")

add_custom_command(OUTPUT "${grindle_zip}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${grindle_zip}"
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${grindle_zip}" --format=zip "The Grindle.vst3"
    WORKING_DIRECTORY "${grindle_bundle}/.."
    DEPENDS TheGrindle_VST3 "$<TARGET_FILE:TheGrindle_VST3>"
    COMMENT "Zipping the VST3 bundle"
    VERBATIM)
set(grindle_packages "${grindle_zip}")

find_program(GRINDLE_MAKENSIS makensis)
if(GRINDLE_MAKENSIS)
    add_custom_command(OUTPUT "${grindle_installer}"
        COMMAND "${GRINDLE_MAKENSIS}" -V2 -DVERSION=${PROJECT_VERSION} "-DBUNDLE=${grindle_bundle}"
            "-DOUTFILE=${grindle_installer}" "${grindle_installer_script}"
        DEPENDS TheGrindle_VST3 "$<TARGET_FILE:TheGrindle_VST3>" "${grindle_installer_script}"
        COMMENT "Making the installer with NSIS"
        VERBATIM)
    list(APPEND grindle_packages "${grindle_installer}")
else()
    message(STATUS "makensis not found: no Windows installer")
endif()

add_custom_target(grindle_windows_packages DEPENDS ${grindle_packages})
