# FreeType built from source as a static library, for targets where the
# system's FreeType cannot be used (Windows, the browser). The source is
# Debian 12's FreeType package, fetched by scripts/fetch-freetype-source, so
# glyphs rasterise exactly as on Debian.
#
# Set MARUTAWARI_FREETYPE_SOURCE to the unpacked tree, then include this file.
# It defines the target `marutawari_freetype` to link against.
#
# Only the rasteriser is wanted: no compressed fonts through outside
# libraries, no PNG bitmaps, no shaping. FreeType's own inflate code still
# reads gzip-compressed fonts.

set(MARUTAWARI_FREETYPE_SOURCE "" CACHE PATH
    "Unpacked FreeType source tree (scripts/fetch-freetype-source DIR)")
if(NOT EXISTS "${MARUTAWARI_FREETYPE_SOURCE}/include/freetype/freetype.h")
  message(FATAL_ERROR
    "No FreeType source at '${MARUTAWARI_FREETYPE_SOURCE}'. Fetch it with "
    "scripts/fetch-freetype-source DIR and pass -DMARUTAWARI_FREETYPE_SOURCE=DIR.")
endif()

foreach(dependency ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${dependency} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)

add_subdirectory(${MARUTAWARI_FREETYPE_SOURCE} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL)
# FreeType is not our code: our warning flags (and -Werror) do not apply to it.
set_property(TARGET freetype PROPERTY COMPILE_OPTIONS -w)

add_library(marutawari_freetype INTERFACE)
target_link_libraries(marutawari_freetype INTERFACE freetype)
