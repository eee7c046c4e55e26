# The program as the page loads it: grove.js and grove.wasm, with the page's own script run before
# main (engine/platform/web/*.js: saves in IndexedDB, the canvas, the script from the address).
set(web_scripts ${PROJECT_SOURCE_DIR}/engine/platform/web/page.js)
set(web_link_options -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  --js-library ${PROJECT_SOURCE_DIR}/engine/platform/web/library.js)
foreach(script IN LISTS web_scripts)
  list(APPEND web_link_options --pre-js ${script})
endforeach()
target_link_options(grove PRIVATE ${web_link_options})
set_target_properties(grove PROPERTIES SUFFIX .js
  LINK_DEPENDS "${web_scripts};${PROJECT_SOURCE_DIR}/engine/platform/web/library.js")
