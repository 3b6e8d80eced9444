# What the Windows build adds to the game's targets: a self-contained
# executable (no DLL outside Windows itself), its icon resource, and the files
# that ship beside it, laid out in the build directory as in the download.
# Every program is made in the build directory itself, beside the sounds it
# reads from its own directory.

# A program of the window system (no console) with the wide-character entry
# point; the runtimes are static (the toolchain file). Stripped for download.
target_link_options(marutawari PRIVATE -municode -mwindows $<$<CONFIG:Release>:-s>)

# The icon (drawn in assets/ by our own generator from our art) and the
# version that Explorer shows in the file's properties, as resources.
set(MARUTAWARI_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/marutawari.rc CONTENT [[
1 ICON "@MARUTAWARI_ICO@"
1 VERSIONINFO
FILEVERSION @MARUTAWARI_VERSION_COMMAS@
PRODUCTVERSION @MARUTAWARI_VERSION_COMMAS@
FILEOS 0x40004
FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "marutawari developers"
      VALUE "FileDescription", "marutawari"
      VALUE "FileVersion", "@PROJECT_VERSION@"
      VALUE "LegalCopyright", "Copyright (c) 2026 the marutawari developers"
      VALUE "OriginalFilename", "marutawari.exe"
      VALUE "ProductName", "marutawari"
      VALUE "ProductVersion", "@PROJECT_VERSION@"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
]] @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/marutawari.rc PROPERTIES
  OBJECT_DEPENDS ${MARUTAWARI_ICO})
target_sources(marutawari PRIVATE ${CMAKE_BINARY_DIR}/marutawari.rc)
add_dependencies(marutawari marutawari_windows_icon)

# The licence of the font the glyphs are drawn from ships beside the game.
include(${CMAKE_SOURCE_DIR}/cmake/font_source.cmake)
configure_file(${MARUTAWARI_FONT_LICENCE} ${CMAKE_BINARY_DIR}/IPA_Font_License.txt COPYONLY)

# For scripts/build-windows, which names the download after the version.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/version.txt CONTENT "${PROJECT_VERSION}\n")

# Debian has no GoogleTest for mingw: the tests build Debian's GoogleTest
# source along with the game.
if(MARUTAWARI_TESTS)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(target gtest gtest_main gmock gmock_main)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS -w)
    endif()
  endforeach()
endif()
