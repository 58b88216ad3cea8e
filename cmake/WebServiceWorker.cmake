# The page's service worker with the build it caches named in it: a hash of the built files.
#   cmake -DSITE=dir -DTEMPLATE=web/sw.js -P cmake/WebServiceWorker.cmake
set(hashes "")
foreach(f dressup.js dressup.wasm dressup.data index.html manifest.webmanifest)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes ${h})
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} text)
string(REPLACE "@BUILD@" ${build} text "${text}")
file(WRITE ${SITE}/sw.js.part "${text}")
file(RENAME ${SITE}/sw.js.part ${SITE}/sw.js)
