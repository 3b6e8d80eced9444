# The font the game's glyphs are drawn from when it is built, and its licence,
# which ships with every build: Debian's IPAGothic. Nothing of the font is
# needed once the game is built.
set(MARUTAWARI_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "IPAGothic font file (Debian's fonts-ipafont-gothic), to draw the glyphs from")
set(MARUTAWARI_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
    "The font's licence (Debian's copyright file of fonts-ipafont-gothic)")
foreach(file ${MARUTAWARI_FONT_FILE} ${MARUTAWARI_FONT_LICENCE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install fonts-ipafont-gothic (scripts/install-deps)")
  endif()
endforeach()
