# What a Windows user downloads, beside the build tree's top: a .zip of the VST3 bundle and the
# program with instructions for copying by hand, and an NSIS installer. Target
# grindle_windows_packages makes them.
set(grindle_bundle "$<TARGET_FILE_DIR:TheGrindle_VST3>/../..")
set(grindle_program "$<TARGET_FILE:TheGrindle_Standalone>")
get_target_property(grindle_program_output TheGrindle_Standalone OUTPUT_NAME)
set(PROGRAM_NAME "${grindle_program_output}${CMAKE_EXECUTABLE_SUFFIX}")
set(grindle_zip "${CMAKE_BINARY_DIR}/TheGrindle-${PROJECT_VERSION}-win64.zip")
set(INSTALLER_NAME "TheGrindle-${PROJECT_VERSION}-win64-setup.exe")
set(grindle_installer "${CMAKE_BINARY_DIR}/${INSTALLER_NAME}")
set(grindle_installer_script "${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.nsi")

# Notepad shows either line ending these days; older tools want CR LF.
set(grindle_zip_readme "${CMAKE_BINARY_DIR}/README.txt")
configure_file("${CMAKE_SOURCE_DIR}/resources/windows/README.txt.in" "${grindle_zip_readme}"
    @ONLY NEWLINE_STYLE CRLF)

set(grindle_zip_dir "${CMAKE_BINARY_DIR}/zip")
add_custom_command(OUTPUT "${grindle_zip}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${grindle_zip}" "${grindle_zip_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${grindle_bundle}" "${grindle_zip_dir}/The Grindle.vst3"
    COMMAND "${CMAKE_COMMAND}" -E copy "${grindle_program}" "${grindle_zip_readme}" "${grindle_zip_dir}"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${grindle_zip_dir}"
        "${CMAKE_COMMAND}" -E tar cf "${grindle_zip}" --format=zip
            "The Grindle.vst3" "${PROGRAM_NAME}" README.txt
    DEPENDS TheGrindle_VST3 "$<TARGET_FILE:TheGrindle_VST3>" TheGrindle_Standalone "${grindle_program}"
        "${grindle_zip_readme}"
    COMMENT "Zipping the VST3 bundle and the program"
    VERBATIM)
set(grindle_packages "${grindle_zip}")

find_program(GRINDLE_MAKENSIS makensis)
if(GRINDLE_MAKENSIS)
    add_custom_command(OUTPUT "${grindle_installer}"
        COMMAND "${GRINDLE_MAKENSIS}" -V2 -DVERSION=${PROJECT_VERSION} "-DBUNDLE=${grindle_bundle}"
            "-DPROGRAM_DIR=$<TARGET_FILE_DIR:TheGrindle_Standalone>" "-DPROGRAM_NAME=${PROGRAM_NAME}"
            "-DOUTFILE=${grindle_installer}" "${grindle_installer_script}"
        DEPENDS TheGrindle_VST3 "$<TARGET_FILE:TheGrindle_VST3>" TheGrindle_Standalone
            "${grindle_program}" "${grindle_installer_script}"
        COMMENT "Making the installer with NSIS"
        VERBATIM)
    list(APPEND grindle_packages "${grindle_installer}")
else()
    message(STATUS "makensis not found: no Windows installer")
endif()

add_custom_target(grindle_windows_packages DEPENDS ${grindle_packages})
