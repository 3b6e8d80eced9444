# What the browser build adds once the targets exist: the static site a web
# server serves, in MARUTAWARI_WEB_SITE: the page and its script, the
# program (.js and .wasm), the two sounds, the icon as the page's favicon, and
# the licence of the font the glyphs are drawn from.

set(MARUTAWARI_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the served site is made")
set_target_properties(marutawari PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MARUTAWARI_WEB_SITE})

include(${CMAKE_SOURCE_DIR}/cmake/font_source.cmake)

# Source file => name on the site.
set(page_dir ${CMAKE_SOURCE_DIR}/platform/web/page)
set(site_files
  "${page_dir}/index.html=index.html"
  "${page_dir}/page.js=page.js"
  "${page_dir}/page.css=page.css"
  "${MARUTAWARI_FONT_LICENCE}=IPA_Font_License.txt"
  "${MARUTAWARI_ICON_DIR}/marutawari-16.png=icon-16.png"
  "${MARUTAWARI_ICON_DIR}/marutawari-32.png=icon-32.png"
)
foreach(sound ${MARUTAWARI_SOUND_FILES})
  get_filename_component(name ${sound} NAME)
  list(APPEND site_files "${sound}=${name}")
endforeach()

set(copied)
foreach(entry ${site_files})
  string(REGEX REPLACE "=[^=]*$" "" from "${entry}")
  string(REGEX REPLACE "^.*=" "" name "${entry}")
  add_custom_command(
    OUTPUT ${MARUTAWARI_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${MARUTAWARI_WEB_SITE}/${name}
    DEPENDS ${from}
    VERBATIM)
  list(APPEND copied ${MARUTAWARI_WEB_SITE}/${name})
endforeach()
add_custom_target(marutawari_web_site ALL DEPENDS ${copied})
add_dependencies(marutawari_web_site marutawari_sounds marutawari_icons)
