# The project's own code compiles without a warning, and the test build makes sure of it: there a
# warning is an error. JUCE's code is not the project's: its headers are system headers wherever
# they are included, and its own translation units compile without warnings.

if(GRINDLE_BUILD_TESTS)
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

# The warnings every target of the project's own is kept free of.
add_library(grindle_warnings INTERFACE)
target_compile_options(grindle_warnings INTERFACE
    "$<IF:$<CXX_COMPILER_ID:MSVC>,/W4,-Wall;-Wextra>")

# Called once every target exists. TARGETS: the project's targets that hand JUCE's include paths
# on to their users.
function(grindle_juce_is_system_code)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "TARGETS")
    set(juce_dirs "")
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        if(target MATCHES "^juce_")
            get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
            if(dirs)
                set_property(TARGET ${target} APPEND
                    PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${dirs})
                list(APPEND juce_dirs ${dirs})
            endif()
        endif()
    endforeach()
    foreach(target IN LISTS arg_TARGETS)
        if(TARGET ${target})
            set_property(TARGET ${target} APPEND
                PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${juce_dirs})
        endif()
    endforeach()

    # A module's translation units sit in its top folder; source properties hold per folder.
    file(GLOB juce_sources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c"
                           "${JUCE_MODULES_DIR}/*/*.mm")
    set(folders "${PROJECT_SOURCE_DIR}")
    set(pending "${PROJECT_SOURCE_DIR}")
    while(pending)
        list(POP_FRONT pending folder)
        get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${below})
        list(APPEND pending ${below})
    endwhile()
    set_source_files_properties(${juce_sources} DIRECTORY ${folders}
        PROPERTIES COMPILE_OPTIONS "$<IF:$<CXX_COMPILER_ID:MSVC>,/w,-w>")
endfunction()
