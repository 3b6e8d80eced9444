# Names that code in several languages shares, each written once and passed on
# to the files the build makes from them:
#   MARUTAWARI_SOUND_NAMES  the sounds' file names (the hit's, then the
#                           miss's), from assets/sound_files.txt, which the
#                           scripts and tests also read; in sound_files.h for
#                           the game and the program that synthesises them
#   MARUTAWARI_CAPTION      the window's caption, in window_caption.h for the
#                           desktop backends and in the web page's heading,
#                           title and manifest
# The headers are made in MARUTAWARI_SOUND_NAMES_DIR and MARUTAWARI_CAPTION_DIR.
set(MARUTAWARI_CAPTION "ころぽランド 『ざくろの丸太割』")

set(list ${CMAKE_SOURCE_DIR}/assets/sound_files.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
file(STRINGS ${list} MARUTAWARI_SOUND_NAMES REGEX "^[^#]")
list(LENGTH MARUTAWARI_SOUND_NAMES count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "${list} names ${count} sounds, not the hit and the miss")
endif()
list(GET MARUTAWARI_SOUND_NAMES 0 MARUTAWARI_HIT_SOUND)
list(GET MARUTAWARI_SOUND_NAMES 1 MARUTAWARI_MISS_SOUND)

set(MARUTAWARI_SOUND_NAMES_DIR ${CMAKE_BINARY_DIR}/shared_names/sounds)
configure_file(${CMAKE_SOURCE_DIR}/game/sound_files.h.in ${MARUTAWARI_SOUND_NAMES_DIR}/sound_files.h
               @ONLY)
set(MARUTAWARI_CAPTION_DIR ${CMAKE_BINARY_DIR}/shared_names/caption)
configure_file(${CMAKE_SOURCE_DIR}/platform/window_caption.h.in
               ${MARUTAWARI_CAPTION_DIR}/window_caption.h @ONLY)
