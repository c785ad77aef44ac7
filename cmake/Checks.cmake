# Every check is a CTest test with labels from this list:
#   unit     the code on its own, in its test program
#   source   the source files themselves: their layout and the static analysis
#   hosted   the built plug-in loaded as a host loads it
#   editor   needs a display (scripts/test.sh runs ctest under xvfb-run)
#   formats  the LV2, the VST3 and the program in hosts and tools the project did not write
#   package  the Debian package and the install into a user's home
#   windows  the Windows build under Wine
#   cross    the 64-bit ARM builds under qemu
#   model    the training code
#   long     minutes to hours: left out of scripts/test.sh, run with ctest -L long
#   sanitize in a sanitizer build (cmake/Sanitizers.cmake): given to every unit and editor check
#            whose program it builds, and to the replay of the saved-state fuzzer's finds
set(GRINDLE_CHECK_LABELS unit source hosted editor formats package windows cross model long sanitize)

# grindle_check(<name> LABELS <label>... [THREADS] [NEEDS <need>...] COMMAND <command>...
#               [PROPERTIES <test property> <value>...])
# THREADS: threads meet in what the check runs, so the ThreadSanitizer build runs it too.
# NEEDS: what the check needs beyond the build, each a program on PATH, an absolute path or
# py:<module> of GRINDLE_PYTHON; when one is missing the check is skipped, saying which. Every
# check runs inside the fixture "machine", whose set-up notes the state of the machine before the
# first check and whose clean-up compares it after the last.
function(grindle_check name)
    cmake_parse_arguments(PARSE_ARGV 1 check "THREADS" "" "LABELS;NEEDS;COMMAND;PROPERTIES")
    if(NOT DEFINED check_LABELS OR NOT DEFINED check_COMMAND OR DEFINED check_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "grindle_check(${name}): needs LABELS and COMMAND")
    endif()
    foreach(label IN LISTS check_LABELS)
        if(NOT label IN_LIST GRINDLE_CHECK_LABELS)
            message(FATAL_ERROR
                "grindle_check(${name}): no label ${label} (${GRINDLE_CHECK_LABELS})")
        endif()
    endforeach()

    # A sanitizer build runs the test programs it builds; the plug-in, which a hosted check loads,
    # it cannot build.
    list(GET check_COMMAND 0 first)
    if(GRINDLE_SANITIZE AND TARGET "${first}" AND NOT "hosted" IN_LIST check_LABELS
       AND NOT "long" IN_LIST check_LABELS
       AND ("unit" IN_LIST check_LABELS OR "editor" IN_LIST check_LABELS)
       AND (check_THREADS OR NOT GRINDLE_SANITIZE STREQUAL "thread"))
        list(APPEND check_LABELS sanitize)
    endif()
    if("sanitize" IN_LIST check_LABELS AND TARGET "${first}")
        add_dependencies(grindle_sanitized "${first}")
    endif()

    if(check_NEEDS)
        list(POP_FRONT check_COMMAND program)
        if(TARGET "${program}")
            set(program "$<TARGET_FILE:${program}>")
        endif()
        add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/tests/run-check.sh" ${check_NEEDS} --
                                      "${program}" ${check_COMMAND})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT_MODIFICATION "GRINDLE_PYTHON=set:${GRINDLE_PYTHON}")
    else()
        add_test(NAME ${name} COMMAND ${check_COMMAND})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${check_LABELS}" SKIP_RETURN_CODE 77
                                            ${check_PROPERTIES})

    # The checks on the run's one display take turns: a window of one could cover another's.
    if("editor" IN_LIST check_LABELS)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK display)
    endif()
    # xvfb-run -a takes the first display number without a lock file: two starting at once take
    # the same.
    if("xvfb-run" IN_LIST check_NEEDS)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK xvfb-run)
    endif()
    get_test_property(${name} FIXTURES_SETUP sets_up)
    get_test_property(${name} FIXTURES_CLEANUP cleans_up)
    if(NOT "machine" IN_LIST sets_up AND NOT "machine" IN_LIST cleans_up)
        set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED machine)
    endif()
endfunction()

# grindle_gtest_checks(<GoogleTest program> LABELS <label> [THREADS]
#                      [PROPERTIES <test property> <value>...])
# One check per test case of the program, named <name>/<suite>.<case> for grindle_<name>_tests,
# found when CTest starts (so a cross build runs nothing while it builds); otherwise as
# grindle_check without NEEDS. One label, and properties of one value each: the discovery loses
# the semicolons of a list. A sanitizer build runs the program in two halves instead, as checks
# <name>_0 and <name>_1.
include(GoogleTest)
function(grindle_gtest_checks program)
    cmake_parse_arguments(PARSE_ARGV 1 check "THREADS" "LABELS" "PROPERTIES")
    if(NOT DEFINED check_LABELS OR DEFINED check_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "grindle_gtest_checks(${program}): needs LABELS")
    endif()
    if(NOT check_LABELS IN_LIST GRINDLE_CHECK_LABELS)
        message(FATAL_ERROR
            "grindle_gtest_checks(${program}): no label ${check_LABELS} (${GRINDLE_CHECK_LABELS})")
    endif()
    string(REGEX REPLACE "^grindle_(.*)_tests$" "\\1" name "${program}")
    if(GRINDLE_SANITIZE)
        set(threads "")
        if(check_THREADS)
            set(threads THREADS)
        endif()
        # In two shards, so that two cores stay busy: a program's cases run one after another,
        # and the slowest program takes minutes under a sanitizer.
        foreach(shard RANGE 1)
            grindle_check(${name}_${shard} LABELS ${check_LABELS} ${threads} COMMAND ${program}
                PROPERTIES ${check_PROPERTIES})
            set_property(TEST ${name}_${shard} APPEND PROPERTY ENVIRONMENT
                GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=${shard})
        endforeach()
        return()
    endif()
    set(locks "")
    if(check_LABELS STREQUAL "editor")
        set(locks RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${program} TEST_PREFIX "${name}/" DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${check_LABELS} SKIP_RETURN_CODE 77 FIXTURES_REQUIRED machine
                   ${locks} ${check_PROPERTIES})
endfunction()

set(GRINDLE_PYTHON "/usr/bin/python3" CACHE FILEPATH
    "Python with numpy, scipy, soundfile and torch")
