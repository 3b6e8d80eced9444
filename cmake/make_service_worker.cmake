# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DOUT=sw.js -DFILES=a,b,... -DVERSION=x.y.z -P make_service_worker.cmake
# Writes the service worker with the names of the site's files and a version:
# the game's, and a digest of the files' contents, so the same files give the
# same worker, byte for byte, and its cache is named after the release.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 digest)
set(MARUTAWARI_SITE_VERSION "${VERSION}-${digest}")
# The page itself is asked for as the folder ("./").
set(quoted "'./'")
foreach(name ${FILES})
  string(APPEND quoted ", '${name}'")
endforeach()
set(MARUTAWARI_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${OUT} @ONLY)
