# Debian's JUCE compiles none of its own zlib, PNG, JPEG or FLAC code, on any platform. For the
# MinGW build they come from the cross-built prefix (scripts/windows-deps.sh) and the MinGW zlib
# package, linked statically like the runtimes.
find_path(GRINDLE_PNG_INCLUDE_DIR png.h REQUIRED)
find_path(GRINDLE_JPEG_INCLUDE_DIR jpeglib.h REQUIRED)
find_path(GRINDLE_FLAC_INCLUDE_DIR FLAC/all.h REQUIRED)
find_library(GRINDLE_PNG_LIBRARY NAMES libpng16.a libpng16_static.a REQUIRED)
find_library(GRINDLE_JPEG_LIBRARY NAMES libjpeg.a REQUIRED)
find_library(GRINDLE_FLAC_LIBRARY NAMES libFLAC.a REQUIRED)
find_library(GRINDLE_ZLIB_LIBRARY NAMES libz.a REQUIRED)

add_library(grindle_image_codecs INTERFACE)
target_include_directories(grindle_image_codecs SYSTEM INTERFACE
    "${GRINDLE_PNG_INCLUDE_DIR}" "${GRINDLE_JPEG_INCLUDE_DIR}")
target_link_libraries(grindle_image_codecs INTERFACE
    "${GRINDLE_PNG_LIBRARY}" "${GRINDLE_JPEG_LIBRARY}" "${GRINDLE_ZLIB_LIBRARY}")

# FLAC is built with the stack protector, which MinGW keeps in libssp.
add_library(grindle_flac INTERFACE)
target_include_directories(grindle_flac SYSTEM INTERFACE "${GRINDLE_FLAC_INCLUDE_DIR}")
target_compile_definitions(grindle_flac INTERFACE FLAC__NO_DLL)
target_link_libraries(grindle_flac INTERFACE "${GRINDLE_FLAC_LIBRARY}" ssp)
