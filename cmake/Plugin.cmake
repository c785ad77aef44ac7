# The plug-in: one shared-code static library (target TheGrindle) that every format's wrapper,
# the tests and the benchmarks all link.

# A player without a DAW wants a program of its own. Linux hosts mostly load LV2, whose entry is
# the project's own (source/processor/lv2) rather than JUCE's client, which offers the parameters
# to hosts as properties only: most LV2 hosts drive control ports.
set(GRINDLE_FORMATS VST3 Standalone)

juce_add_plugin(TheGrindle
    PRODUCT_NAME "${GRINDLE_PRODUCT_NAME}"
    COMPANY_NAME "${GRINDLE_COMPANY_NAME}"
    COMPANY_WEBSITE "${GRINDLE_VENDOR_WEBSITE}"
    # An address as VST3 factories and LV2's foaf:mbox both expect it.
    COMPANY_EMAIL "mailto:${GRINDLE_VENDOR_EMAIL}"
    BUNDLE_ID "${GRINDLE_BUNDLE_ID}"
    DESCRIPTION "${GRINDLE_PRODUCT_NAME}"
    VERSION "${PROJECT_VERSION}"
    PLUGIN_MANUFACTURER_CODE ${GRINDLE_MANUFACTURER_CODE}
    PLUGIN_CODE ${GRINDLE_PLUGIN_CODE}
    FORMATS ${GRINDLE_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_compile_definitions(TheGrindle
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        # The dry/wet mixer brings in the audio file formats; the plug-in reads no compressed audio.
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_path(GRINDLE_LV2_HEADER_DIR lv2/core/lv2.h REQUIRED DOC "LV2's headers (Debian: lv2-dev)")
    # The library in a bundle where JUCE's formats put theirs; tools/lv2 writes its Turtle files.
    add_library(TheGrindle_LV2 MODULE source/processor/lv2/Lv2Entry.cpp
        source/editor/lv2/Lv2UiEntry.cpp)
    target_link_libraries(TheGrindle_LV2 PRIVATE grindle_shared juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
    target_include_directories(TheGrindle_LV2 PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/source")
    # JUCE's message thread for plug-ins, which the entry runs, needs JUCE's X11 declarations.
    target_compile_definitions(TheGrindle_LV2 PRIVATE JUCE_GUI_BASICS_INCLUDE_XHEADERS=1)
    set(GRINDLE_LV2_BUNDLE_DIR
        "${PROJECT_BINARY_DIR}/TheGrindle_artefacts/$<CONFIG>/LV2/${GRINDLE_PRODUCT_NAME}.lv2")
    set(GRINDLE_LV2_LIBRARY
        "${CMAKE_SHARED_MODULE_PREFIX}${GRINDLE_PRODUCT_NAME}${CMAKE_SHARED_MODULE_SUFFIX}")
    set_target_properties(TheGrindle_LV2 PROPERTIES
        OUTPUT_NAME "${GRINDLE_PRODUCT_NAME}"
        LIBRARY_OUTPUT_DIRECTORY "${GRINDLE_LV2_BUNDLE_DIR}"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    # Hosts find the two descriptors and nothing else of the shared code.
    target_link_options(TheGrindle_LV2 PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endif()

if(TARGET TheGrindle_Standalone)
    # A command on Linux; on Windows the name the zip and the Start menu show.
    if(WIN32)
        set_target_properties(TheGrindle_Standalone PROPERTIES OUTPUT_NAME "${PROJECT_NAME}")
    else()
        set_target_properties(TheGrindle_Standalone PROPERTIES OUTPUT_NAME the-grindle)
    endif()
    # The program's audio and MIDI device settings.
    target_link_libraries(TheGrindle PRIVATE juce::juce_audio_utils)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # JACK beside ALSA in the device dialog. JUCE's device code compiles into this shared
        # target, not the program's. It needs JACK's header only: libjack is loaded when the
        # program looks for devices, so PipeWire's libjack serves as well and no binary links it.
        find_path(GRINDLE_JACK_HEADER_DIR jack/jack.h REQUIRED
            DOC "JACK's header (Debian: libjack-jackd2-dev)")
        target_compile_definitions(TheGrindle PRIVATE JUCE_JACK=1)
    endif()
endif()

# A wrong scheme would only switch the check off at run time; say so while configuring instead.
if(NOT GRINDLE_UPDATE_SERVER STREQUAL ""
   AND NOT GRINDLE_UPDATE_SERVER MATCHES "^https://[^/?#@]+(/[^?#]*)?$"
   AND NOT GRINDLE_UPDATE_SERVER MATCHES "^http://(127\\.0\\.0\\.1|localhost|\\[::1\\])(:[0-9]+)?(/[^?#]*)?$")
    message(FATAL_ERROR "GRINDLE_UPDATE_SERVER must be an https address, or http on a loopback address: "
        "'${GRINDLE_UPDATE_SERVER}'")
endif()

# Only the one file that reads them gets the settings, so a new key rebuilds one file.
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/source/update/UpdateSettings.cpp"
    PROPERTIES COMPILE_DEFINITIONS
        "GRINDLE_UPDATE_SERVER=\"${GRINDLE_UPDATE_SERVER}\";GRINDLE_UPDATE_KEY=\"${GRINDLE_UPDATE_KEY}\"")

add_subdirectory(resources)
add_subdirectory(source)

target_link_libraries(TheGrindle
    PUBLIC
        grindle_core
        grindle_identity
    PRIVATE
        GrindleBinaryData
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_basics
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
if(TARGET grindle_image_codecs)
    target_link_libraries(TheGrindle PRIVATE grindle_image_codecs)
endif()

if(WIN32)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/VersionResource.rc.in" VersionResource.rc @ONLY)
    target_sources(TheGrindle_VST3 PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/VersionResource.rc")

    # The program's icon in Explorer, the Start menu and its title bar. Not through JUCE's icon
    # setting: that also marks the VST3 folder with `attrib`, which only runs on Windows.
    set(grindle_icons "${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/256x256/the-grindle.png"
        "${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/32x32/the-grindle.png")
    set(grindle_icon "${CMAKE_CURRENT_BINARY_DIR}/the-grindle.ico")
    add_custom_command(OUTPUT "${grindle_icon}"
        COMMAND juce::juceaide winicon "${grindle_icon}" ${grindle_icons}
        DEPENDS ${grindle_icons}
        VERBATIM)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/ProgramIcon.rc" "1 ICON \"${grindle_icon}\"\n")
    target_sources(TheGrindle_Standalone PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/ProgramIcon.rc")
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/ProgramIcon.rc"
        PROPERTIES OBJECT_DEPENDS "${grindle_icon}")
endif()

# Tests and benchmarks link the shared code; they need its include paths and JUCE settings too.
add_library(grindle_shared INTERFACE)
target_link_libraries(grindle_shared INTERFACE TheGrindle)
target_include_directories(grindle_shared INTERFACE
    "$<TARGET_PROPERTY:TheGrindle,INCLUDE_DIRECTORIES>")
target_compile_definitions(grindle_shared INTERFACE
    "$<TARGET_PROPERTY:TheGrindle,COMPILE_DEFINITIONS>")
