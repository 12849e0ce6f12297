# What tools/web.sh puts in build-web/: the page's folder site/ (index.html,
# its service worker, and the game's script and wasm, its data in one pack
# and the page's own script, each named after its content;
# platform/web/site.mjs makes it from what emcc links here), and the same
# game for Node (brakkal2-node.js), which reads and writes the machine's
# files.
set(web_common
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMINIFY_HTML=0
  # None of emcc's SDL in JavaScript: every SDL call is the real library's.
  -sAUTO_JS_LIBRARIES=0
  # The smaller allocator: the game allocates little once it runs.
  -sMALLOC=emmalloc
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
# The page: the page loads the wasm itself and hands it over, and unpacks
# the game's data where an installed game keeps it, so that the player's
# files go to the user's directory, which the page keeps in IndexedDB.
target_link_options(brakkal2 PRIVATE ${web_common} -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain','ccall']" -sINVOKE_RUN=0 -sENVIRONMENT=web)
set_target_properties(brakkal2 PROPERTIES SUFFIX ".js")
file(GLOB_RECURSE web_game_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/lang/*)

find_program(NODE node REQUIRED)
set(web_page_dir ${CMAKE_SOURCE_DIR}/platform/web/page)
set(web_site_inputs ${CMAKE_SOURCE_DIR}/platform/web/site.mjs ${web_page_dir}/index.html ${web_page_dir}/page.js
  ${web_page_dir}/sound.js ${web_page_dir}/sw.js)
file(GLOB web_icons ${CMAKE_SOURCE_DIR}/dist/icons/*/brakkal2.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/platform/web/site.mjs ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
          ${CMAKE_INSTALL_FULL_DATADIR}/brakkal2 ${CMAKE_BINARY_DIR}/site
  DEPENDS brakkal2 ${web_site_inputs} ${web_icons} ${web_game_files}
  VERBATIM)
add_custom_target(brakkal2-site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)

add_executable(brakkal2-node ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(brakkal2-node PRIVATE brakkal_app)
# Compiled at start, so that Node reads the wasm from the disk rather than
# through its own fetch, which takes no file paths.
target_link_options(brakkal2-node PRIVATE ${web_common} -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/node_environment.js")
set_target_properties(brakkal2-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
