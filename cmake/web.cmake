# What the browser build adds once the targets exist: the static site a web
# server serves, in MARUTAWARI_WEB_SITE: the page and its script's modules, the
# program (.js and .wasm), the two sounds, the icon as the page's favicon, and
# the licence of the font the glyphs are drawn from.

set(MARUTAWARI_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the served site is made")
set_target_properties(marutawari PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MARUTAWARI_WEB_SITE})

include(${CMAKE_SOURCE_DIR}/cmake/font_source.cmake)

set(page_dir ${CMAKE_SOURCE_DIR}/platform/web/page)
# The page's script: page.js and the modules it imports, every .js file of
# page/.
file(GLOB page_scripts CONFIGURE_DEPENDS RELATIVE ${page_dir} ${page_dir}/*.js)
# The modules page.js imports, named in index.html so it can fetch them all
# at once and name the one that did not come.
set(page_modules ${page_scripts})
list(REMOVE_ITEM page_modules page.js)
list(TRANSFORM page_modules PREPEND "'")
list(TRANSFORM page_modules APPEND "'")
string(REPLACE ";" ", " MARUTAWARI_PAGE_MODULES "${page_modules}")
# The files the build fills in: the page and its manifest with the window's
# caption (the page also with the modules, the manifest with the version it
# belongs to), the sound
# module with the sounds' names. Each may hold no other @NAME@, which would
# come out empty.
set(filled_names index.html manifest.webmanifest sound.js)
set(filled_dir ${CMAKE_BINARY_DIR}/page)
foreach(name ${filled_names})
  file(READ ${page_dir}/${name} text)
  string(REGEX MATCHALL "@[A-Za-z0-9_./+-]+@" used "${text}")
  list(REMOVE_ITEM used @MARUTAWARI_CAPTION@ @PROJECT_VERSION@ @MARUTAWARI_PAGE_MODULES@ @MARUTAWARI_HIT_SOUND@
       @MARUTAWARI_MISS_SOUND@)
  if(used)
    message(FATAL_ERROR "platform/web/page/${name} holds ${used}, which the build does not fill in")
  endif()
  configure_file(${page_dir}/${name} ${filled_dir}/${name} @ONLY)
endforeach()

# Source file => name on the site.
set(site_files
  "${page_dir}/page.css=page.css"
  "${MARUTAWARI_FONT_LICENCE}=IPA_Font_License.txt"
)
foreach(name index.html manifest.webmanifest ${page_scripts})
  if(name IN_LIST filled_names)
    list(APPEND site_files "${filled_dir}/${name}=${name}")
  else()
    list(APPEND site_files "${page_dir}/${name}=${name}")
  endif()
endforeach()
foreach(size ${MARUTAWARI_ICON_SIZES} ${MARUTAWARI_APP_ICON_SIZES})
  list(APPEND site_files "${MARUTAWARI_ICON_DIR}/marutawari-${size}.png=icon-${size}.png")
endforeach()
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

# The service worker that keeps the site for offline play, versioned by the
# game's version and the contents of everything it keeps (the licence is not
# fetched by the page).
set(kept_names marutawari.js marutawari.wasm)
foreach(entry ${site_files})
  string(REGEX REPLACE "^.*=" "" name "${entry}")
  if(NOT name MATCHES "\\.txt$")
    list(APPEND kept_names ${name})
  endif()
endforeach()
string(REPLACE ";" "," kept_list "${kept_names}")
add_custom_command(
  OUTPUT ${MARUTAWARI_WEB_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${MARUTAWARI_WEB_SITE} -DTEMPLATE=${page_dir}/sw.js.in
          -DOUT=${MARUTAWARI_WEB_SITE}/sw.js "-DFILES=${kept_list}" -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/make_service_worker.cmake
  DEPENDS ${copied} marutawari ${page_dir}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/make_service_worker.cmake
  VERBATIM)
add_custom_target(marutawari_web_site ALL DEPENDS ${copied} ${MARUTAWARI_WEB_SITE}/sw.js)
add_dependencies(marutawari_web_site marutawari_sounds marutawari_icons)
