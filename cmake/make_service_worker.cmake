# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DOUT=sw.js -DFILES=a,b,... -DVERSION=x.y.z -P make_service_worker.cmake
# Writes the service worker with the names of the site's files, their digests
# and a version: the game's, and a digest of the files' contents, so the same
# files give the same worker, byte for byte, and its cache is named after the
# release.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 digest)
set(MARUTAWARI_SITE_VERSION "${VERSION}-${digest}")
# Each file with its digest, which the worker checks what it keeps against.
# The page itself is asked for as the folder ("./").
set(quoted "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} digest)
  if(name STREQUAL "index.html")
    string(APPEND quoted "['./', '${digest}'], ")
  endif()
  string(APPEND quoted "['${name}', '${digest}'], ")
endforeach()
string(REGEX REPLACE ", $" "" quoted "${quoted}")
set(MARUTAWARI_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${OUT} @ONLY)
