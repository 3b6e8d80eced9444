# What Debian asks of every package beside the program: the copyright file,
# a changelog and a manual page. The changelog and the page's version and
# date come from CHANGELOG.md and the project version, so they cannot drift.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake)

# The package's contact signs the changelog and is where the manual page
# sends problems.
if(NOT CPACK_PACKAGE_CONTACT MATCHES "<(.+@.+)>")
  message(FATAL_ERROR "CPACK_PACKAGE_CONTACT must be \"name <address>\" before this file")
endif()
set(MARUTAWARI_CONTACT_ADDRESS ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
marutawari_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION}
                            "${CPACK_PACKAGE_CONTACT}" debian_changelog MARUTAWARI_RELEASE_DATE)

set(documents ${CMAKE_CURRENT_BINARY_DIR}/documents)
file(CONFIGURE OUTPUT ${documents}/changelog CONTENT "${debian_changelog}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/marutawari.6.in ${documents}/marutawari.6 @ONLY)

# The copyright file ends with the font's licence, word for word as the font's
# own Debian copyright file gives it: the game's glyphs are distributed under it.
include(${PROJECT_SOURCE_DIR}/cmake/font_source.cmake)
file(READ ${MARUTAWARI_FONT_LICENCE} font_copyright)
# The stand-alone paragraph, not a Files paragraph's License field.
string(FIND "${font_copyright}" "\n\nLicense: IPA-1\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${MARUTAWARI_FONT_LICENCE} holds no IPA-1 licence paragraph")
endif()
math(EXPR start "${start} + 2")
string(SUBSTRING "${font_copyright}" ${start} -1 font_licence)
string(FIND "${font_licence}" "\n\n" end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${font_licence}" 0 ${end} font_licence)
endif()
string(STRIP "${font_licence}" font_licence)
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright own_copyright)
file(CONFIGURE OUTPUT ${documents}/copyright CONTENT "${own_copyright}\n${font_licence}\n" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/copyright
             ${MARUTAWARI_FONT_LICENCE})

# Debian wants both compressed at the highest level and without a time stamp
# (-n), so the package is the same whenever it is built.
add_custom_command(
  OUTPUT ${documents}/changelog.gz ${documents}/marutawari.6.gz
  COMMAND gzip -9 -n -k -f changelog marutawari.6
  DEPENDS ${documents}/changelog ${documents}/marutawari.6
  WORKING_DIRECTORY ${documents}
  COMMENT "Compressing the changelog and the manual page"
  VERBATIM
)
add_custom_target(marutawari_package_documents ALL
                  DEPENDS ${documents}/changelog.gz ${documents}/marutawari.6.gz)

install(FILES ${documents}/copyright ${documents}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${documents}/marutawari.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
