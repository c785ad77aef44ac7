# Hands the identity set at the top of the project to the code and to the scripts.

# What a Windows user downloads: the zip, and the installer that the zip's README names.
set(GRINDLE_WINDOWS_PACKAGE "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
set(GRINDLE_WINDOWS_INSTALLER "${GRINDLE_WINDOWS_PACKAGE}-setup")

# The code's copy: ProductIdentity.h, through target grindle_identity.
set(grindle_identity_dir "${PROJECT_BINARY_DIR}/identity")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ProductIdentity.h.in"
    "${grindle_identity_dir}/ProductIdentity.h" @ONLY)
add_library(grindle_identity INTERFACE)
target_include_directories(grindle_identity INTERFACE "${grindle_identity_dir}")

# The scripts' copy: NAME='value' lines in identity.env, which bash sources and Python reads with
# shlex.
set(grindle_identity_env "")
foreach(name IN ITEMS PROJECT_VERSION GRINDLE_PRODUCT_NAME GRINDLE_COMPANY_NAME GRINDLE_LV2_URI
                      GRINDLE_VENDOR_WEBSITE GRINDLE_WINDOWS_INSTALLER)
    string(REPLACE "'" "'\\''" value "${${name}}")
    string(APPEND grindle_identity_env "${name}='${value}'\n")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/identity.env" "${grindle_identity_env}")
