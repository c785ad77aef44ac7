# Hands the identity set at the top of the project to the code and to the scripts.

# What a Windows user downloads: the zip, and the installer that the zip's README names.
set(GRINDLE_WINDOWS_PACKAGE "${GRINDLE_WINDOWS_NAME}-${PROJECT_VERSION}-win64")
set(GRINDLE_WINDOWS_INSTALLER "${GRINDLE_WINDOWS_PACKAGE}-setup")

# The code's copy: ProductIdentity.h, through target grindle_identity.
set(grindle_identity_dir "${PROJECT_BINARY_DIR}/identity")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ProductIdentity.h.in"
    "${grindle_identity_dir}/ProductIdentity.h" @ONLY)
add_library(grindle_identity INTERFACE)
target_include_directories(grindle_identity INTERFACE "${grindle_identity_dir}")

# The scripts' copy: NAME='value' lines in identity.env, which bash sources and Python reads with
# shlex. grindle_identity_env(NAME...) adds the variables named; the build's own names join it
# where they are known (GRINDLE_ARTEFACTS, the formats' folder below the build folder).
set(GRINDLE_IDENTITY_ENV "${PROJECT_BINARY_DIR}/identity.env")
function(grindle_identity_env)
    foreach(name IN LISTS ARGN)
        string(REPLACE "'" "'\\''" value "${${name}}")
        file(APPEND "${GRINDLE_IDENTITY_ENV}" "${name}='${value}'\n")
    endforeach()
endfunction()
file(WRITE "${GRINDLE_IDENTITY_ENV}" "")
grindle_identity_env(PROJECT_VERSION GRINDLE_PRODUCT_NAME GRINDLE_COMPANY_NAME GRINDLE_LV2_URI
    GRINDLE_VENDOR_WEBSITE GRINDLE_PACKAGE_NAME GRINDLE_PROGRAM_NAME GRINDLE_WINDOWS_NAME
    GRINDLE_WINDOWS_INSTALLER)
