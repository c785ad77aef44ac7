# The sanitizer builds. GRINDLE_SANITIZE=address: AddressSanitizer and UBSan; thread:
# ThreadSanitizer. GRINDLE_FUZZ adds the fuzzer's coverage to the address build. Such a build
# makes the unit tests and the fuzzer only (target grindle_sanitized): the plug-in's own
# binaries link with -Wl,--no-undefined and so cannot take a sanitizer's runtime, which the host
# would have to load first.
if(GRINDLE_FUZZ AND GRINDLE_SANITIZE STREQUAL "")
    set(GRINDLE_SANITIZE address)
endif()
if(GRINDLE_SANITIZE STREQUAL "")
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR
        "GRINDLE_SANITIZE and GRINDLE_FUZZ need -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()

# -O2: at -O1 this clang inlines nothing but what must be inlined, and the networks' templates run
# many times slower. The line tables name the lines of a report.
add_compile_options(-O2 -gline-tables-only -fno-omit-frame-pointer)
if(GRINDLE_SANITIZE STREQUAL "address")
    # The framework's number reader overflows an int on an absurdly long exponent (the value is
    # clamped to the parameter's range anyway), so that check reports and carries on.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fsanitize-recover=signed-integer-overflow)
    add_link_options(-fsanitize=address,undefined)
elseif(GRINDLE_SANITIZE STREQUAL "thread")
    if(GRINDLE_FUZZ)
        message(FATAL_ERROR "GRINDLE_FUZZ builds under AddressSanitizer, not ThreadSanitizer")
    endif()
    add_compile_options(-fsanitize=thread)
    add_link_options(-fsanitize=thread)
else()
    message(FATAL_ERROR "GRINDLE_SANITIZE: address or thread, not ${GRINDLE_SANITIZE}")
endif()
if(GRINDLE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# What the sanitizer scripts build; the checks that run them add themselves.
add_custom_target(grindle_sanitized)
