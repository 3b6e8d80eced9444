# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DOUT=sw.js -DFILES=a,b,... -P make_service_worker.cmake
# Writes the service worker with the names of the site's files and a version
# made from their contents: the same files give the same worker, byte for byte.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 MARUTAWARI_SITE_VERSION)
# The page itself is asked for as the folder ("./").
set(quoted "'./'")
foreach(name ${FILES})
  string(APPEND quoted ", '${name}'")
endforeach()
set(MARUTAWARI_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${OUT} @ONLY)
