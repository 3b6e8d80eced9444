# The font the Windows and web builds ship, unmodified, with its licence:
# Debian's IPAGothic. Linux finds it installed instead.
set(MARUTAWARI_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "IPAGothic font file (Debian's fonts-ipafont-gothic)")
set(MARUTAWARI_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
    "The font's licence (Debian's copyright file of fonts-ipafont-gothic)")
foreach(file ${MARUTAWARI_FONT_FILE} ${MARUTAWARI_FONT_LICENCE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install fonts-ipafont-gothic (scripts/install-deps)")
  endif()
endforeach()
