# Build-time generators (the sounds, the icons, the glyphs) run on the build
# machine, also when the game itself is cross-compiled for Windows or the
# browser.
#
#   marutawari_generator(NAME SOURCES src.cpp... [HEADERS_FROM interface-library...]
#                        [WITH_PNG] [WITH_FREETYPE])
#
# makes such a program from sources in the calling directory, which may only
# use header-only libraries and, with WITH_PNG or WITH_FREETYPE, the build
# machine's libpng or FreeType, and sets NAME_COMMAND (for add_custom_command's
# COMMAND) and NAME_DEPENDS (for its DEPENDS) in the caller's scope.
if(CMAKE_CROSSCOMPILING)
  find_program(MARUTAWARI_HOST_CXX NAMES g++ c++ REQUIRED
               DOC "C++ compiler of the build machine, for the build-time generators")
  # The build machine's FreeType, asked of its own pkg-config whatever the
  # cross toolchain points pkg-config at.
  execute_process(
    COMMAND env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH -u PKG_CONFIG_SYSROOT_DIR
            pkg-config --cflags --libs freetype2
    OUTPUT_VARIABLE MARUTAWARI_HOST_FREETYPE_FLAGS OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE found)
  if(NOT found EQUAL 0)
    message(FATAL_ERROR "The build machine's FreeType is missing: install libfreetype-dev")
  endif()
  separate_arguments(MARUTAWARI_HOST_FREETYPE_FLAGS UNIX_COMMAND "${MARUTAWARI_HOST_FREETYPE_FLAGS}")
else()
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
endif()

function(marutawari_generator name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_PNG;WITH_FREETYPE" "" "SOURCES;HEADERS_FROM")
  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    if(arg_HEADERS_FROM)
      target_link_libraries(${name} PRIVATE ${arg_HEADERS_FROM})
    endif()
    if(arg_WITH_PNG)
      find_package(PNG REQUIRED)
      target_link_libraries(${name} PRIVATE PNG::PNG)
    endif()
    if(arg_WITH_FREETYPE)
      target_link_libraries(${name} PRIVATE PkgConfig::FREETYPE)
    endif()
    set(${name}_COMMAND ${name} PARENT_SCOPE)
    set(${name}_DEPENDS ${name} PARENT_SCOPE)
    return()
  endif()
  set(program ${CMAKE_CURRENT_BINARY_DIR}/host/${name})
  set(sources ${arg_SOURCES})
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(includes -I${CMAKE_CURRENT_SOURCE_DIR})
  set(headers)
  foreach(library ${arg_HEADERS_FROM})
    get_target_property(dirs ${library} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir ${dirs})
      list(APPEND includes -I${dir})
      file(GLOB found ${dir}/*.h)
      list(APPEND headers ${found})
    endforeach()
  endforeach()
  set(libraries)
  if(arg_WITH_PNG)
    # The build machine's libpng, not the target's.
    list(APPEND libraries -lpng)
  endif()
  if(arg_WITH_FREETYPE)
    list(APPEND libraries ${MARUTAWARI_HOST_FREETYPE_FLAGS})
  endif()
  file(GLOB own_headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
    COMMAND ${MARUTAWARI_HOST_CXX} -std=c++20 -O2 ${includes} ${sources} ${libraries}
            -o ${program}
    DEPENDS ${sources} ${own_headers} ${headers}
    COMMENT "Building ${name} for the build machine"
    VERBATIM)
  set(${name}_COMMAND ${program} PARENT_SCOPE)
  set(${name}_DEPENDS ${program} PARENT_SCOPE)
endfunction()
