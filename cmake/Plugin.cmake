# The plug-in: one shared-code static library (target TheGrindle) that every format's wrapper,
# the tests and the benchmarks all link.

# A player without a DAW wants a program of its own; Linux hosts mostly load LV2.
set(GRINDLE_FORMATS VST3 Standalone)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(APPEND GRINDLE_FORMATS LV2)
endif()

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
    LV2URI "${GRINDLE_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# Where the formats land, below the build folder, for the scripts: JUCE's folder for this build
# type.
get_target_property(grindle_artefacts TheGrindle ARCHIVE_OUTPUT_DIRECTORY)
string(REPLACE "$<CONFIG>" "${CMAKE_BUILD_TYPE}" grindle_artefacts "${grindle_artefacts}")
file(RELATIVE_PATH GRINDLE_ARTEFACTS "${PROJECT_BINARY_DIR}" "${grindle_artefacts}")
grindle_identity_env(GRINDLE_ARTEFACTS)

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

if(TARGET TheGrindle_LV2)
    # Debian's JUCE falls back to the plug-in's name as the URI, with a warning, in every file
    # compiled without the URI: all of them are told it.
    target_compile_definitions(TheGrindle PUBLIC "JucePlugin_LV2URI=\"${GRINDLE_LV2_URI}\"")
    # After JUCE's own step, which writes the Turtle files: JUCE's LV2 helper types every effect a
    # plain lv2:Plugin (hosts sort plug-ins by class) and gives the parameters no symbols.
    add_custom_command(TARGET TheGrindle_LV2 POST_BUILD
        COMMAND "${CMAKE_COMMAND}" "-DTTL=$<TARGET_FILE_DIR:TheGrindle_LV2>/dsp.ttl"
                -P "${CMAKE_CURRENT_LIST_DIR}/Lv2PluginClass.cmake"
        COMMAND "${CMAKE_COMMAND}" "-DTTL=$<TARGET_FILE_DIR:TheGrindle_LV2>/dsp.ttl"
                -P "${CMAKE_CURRENT_LIST_DIR}/Lv2ParameterSymbols.cmake"
        VERBATIM)
endif()

if(TARGET TheGrindle_Standalone)
    # A command on Linux; on Windows the name the zip and the Start menu show.
    if(WIN32)
        set_target_properties(TheGrindle_Standalone PROPERTIES
            OUTPUT_NAME "${GRINDLE_WINDOWS_NAME}")
    else()
        set_target_properties(TheGrindle_Standalone PROPERTIES
            OUTPUT_NAME "${GRINDLE_PROGRAM_NAME}")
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
    set(grindle_icon "${CMAKE_CURRENT_BINARY_DIR}/${GRINDLE_WINDOWS_NAME}.ico")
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
target_link_libraries(grindle_shared INTERFACE TheGrindle grindle_warnings)
target_include_directories(grindle_shared INTERFACE
    "$<TARGET_PROPERTY:TheGrindle,INCLUDE_DIRECTORIES>")
target_compile_definitions(grindle_shared INTERFACE
    "$<TARGET_PROPERTY:TheGrindle,COMPILE_DEFINITIONS>")
