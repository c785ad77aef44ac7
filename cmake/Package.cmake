# Where a Debian package puts each format (cmake --install), and the package itself (cpack).

# The texts name the product, its maker, its version and its program as the project sets them.
set(grindle_texts "${CMAKE_CURRENT_BINARY_DIR}/linux")
string(TOUPPER "${GRINDLE_PROGRAM_NAME}" GRINDLE_PROGRAM_TITLE)
configure_file(resources/linux/changelog.in "${grindle_texts}/changelog" @ONLY)
configure_file(resources/copyright.in "${grindle_texts}/copyright" @ONLY)
configure_file(resources/linux/program.1.in "${grindle_texts}/${GRINDLE_PROGRAM_NAME}.1" @ONLY)
configure_file(resources/linux/program.desktop.in
    "${grindle_texts}/${GRINDLE_PROGRAM_NAME}.desktop" @ONLY)

# The plug-ins' binaries go through install(TARGETS), so that the package gets them stripped.
install(TARGETS TheGrindle_VST3 LIBRARY
    DESTINATION "lib/vst3/${GRINDLE_PRODUCT_NAME}.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux")
install(TARGETS TheGrindle_LV2 LIBRARY DESTINATION "lib/lv2/${GRINDLE_PRODUCT_NAME}.lv2")
install(DIRECTORY "$<TARGET_FILE_DIR:TheGrindle_LV2>/"
    DESTINATION "lib/lv2/${GRINDLE_PRODUCT_NAME}.lv2" FILES_MATCHING PATTERN "*.ttl")
install(TARGETS TheGrindle_Standalone RUNTIME DESTINATION bin)
install(FILES "${grindle_texts}/${GRINDLE_PROGRAM_NAME}.desktop" DESTINATION share/applications)
foreach(size 16 32 48 64 128 256)
    install(FILES "resources/icons/${size}x${size}/the-grindle.png"
        DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME "${GRINDLE_PROGRAM_NAME}.png")
endforeach()

# Debian keeps a package's changelog and manual page compressed, without a time stamp.
foreach(name changelog "${GRINDLE_PROGRAM_NAME}.1")
    execute_process(COMMAND gzip -9nc "${grindle_texts}/${name}"
        OUTPUT_FILE "${grindle_texts}/${name}.gz" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES "${grindle_texts}/copyright" "${grindle_texts}/changelog.gz"
    DESTINATION "share/doc/${GRINDLE_PACKAGE_NAME}")
install(FILES "${grindle_texts}/${GRINDLE_PROGRAM_NAME}.1.gz" DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${GRINDLE_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "${GRINDLE_COMPANY_NAME}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack asks dpkg, which names the build machine's architecture, not the target's.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRINDLE_COMPANY_NAME} <${GRINDLE_VENDOR_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GRINDLE_VENDOR_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside what the binaries link, which dpkg-shlibdeps finds: the X11 libraries that JUCE's window
# code loads when the editor or the program opens a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1, libxss1")
# The program plays through JACK where a server runs (libjack is loaded when it looks for
# devices); ALSA serves without one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "jackd2 | pipewire-jack")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "overdrive pedal as VST3 and LV2 plug-ins and a program
An overdrive pedal of the classic green type whose sound comes from two
small recurrent neural networks, a drive stage and a tone stage, run sample
by sample. Around the pedal sit an input gain, an output gain, a dry/wet mix
and a footswitch.
.
The package holds the VST3 plug-in, the LV2 plug-in with its editor, and the
standalone program ${GRINDLE_PROGRAM_NAME}, which plays the pedal live through an audio
interface.")
include(CPack)
