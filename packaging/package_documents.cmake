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

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${documents}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${documents}/marutawari.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
