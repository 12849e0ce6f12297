# What tools/web.sh puts in build-web/: the page's game (brakkal2.js, its
# wasm and its packed data, beside index.html and page.js) and the same game
# for Node (brakkal2-node.js), which reads and writes the machine's files.
set(web_common
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMINIFY_HTML=0
  # None of emcc's SDL in JavaScript: every SDL call is the real library's.
  -sAUTO_JS_LIBRARIES=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
# The page: its data packed where an installed game keeps it, so the player's
# files go to the user's directory, which the page keeps in IndexedDB.
target_link_options(brakkal2 PRIVATE ${web_common} -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']" -sINVOKE_RUN=0 -sENVIRONMENT=web
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${CMAKE_INSTALL_FULL_DATADIR}/brakkal2/data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/lang@${CMAKE_INSTALL_FULL_DATADIR}/brakkal2/lang")
set_target_properties(brakkal2 PROPERTIES SUFFIX ".js")
foreach(file index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/dist/icons/32x32/brakkal2.png ${CMAKE_BINARY_DIR}/brakkal2.png COPYONLY)

add_executable(brakkal2-node ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(brakkal2-node PRIVATE brakkal_app)
# Compiled at start, so that Node reads the wasm from the disk rather than
# through its own fetch, which takes no file paths.
target_link_options(brakkal2-node PRIVATE ${web_common} -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/node_environment.js")
set_target_properties(brakkal2-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
