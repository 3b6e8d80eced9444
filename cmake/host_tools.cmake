# Build-time generators (the sounds, the icons) run on the build machine,
# also when the game itself is cross-compiled for Windows or the browser.
#
#   marutawari_generator(NAME SOURCES src.cpp... [HEADERS_FROM interface-library...] [WITH_PNG])
#
# makes such a program from sources in the calling directory, which may only
# use header-only libraries and, with WITH_PNG, the build machine's libpng, and
# sets NAME_COMMAND (for add_custom_command's COMMAND) and NAME_DEPENDS (for
# its DEPENDS) in the caller's scope.
if(CMAKE_CROSSCOMPILING)
  find_program(MARUTAWARI_HOST_CXX NAMES g++ c++ REQUIRED
               DOC "C++ compiler of the build machine, for the build-time generators")
endif()

function(marutawari_generator name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_PNG" "" "SOURCES;HEADERS_FROM")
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
