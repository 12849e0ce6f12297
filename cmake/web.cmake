# The browser build's libraries, configured by tools/web.sh with emcmake and
# PKG_CONFIG_LIBDIR pointing at the ones it built: SDL 1.2 and SDL_mixer 1.2
# from pkg-config; SDL_ttf's calls from the game's own renderer on FreeType
# (platform/web/web_font.h), with the header of platform/web/ttf.
set(BRAKKAL2_TESTS OFF CACHE BOOL "" FORCE)
# Small before fast, in the code and at link (binaryen's wasm-opt -Oz):
# every player downloads every byte, and a frame is far within its time.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
# Ahead of emscripten's own SDL headers, which are another SDL.
include_directories(BEFORE ${SDL_INCLUDEDIR})
# The libraries by their files: emcc takes -lSDL for its own SDL in
# JavaScript.
set_target_properties(PkgConfig::SDL PROPERTIES INTERFACE_LINK_LIBRARIES ${SDL_LIBDIR}/libSDL.a)
set_target_properties(PkgConfig::SDL_MIXER PROPERTIES
  INTERFACE_LINK_LIBRARIES "${SDL_MIXER_LIBDIR}/libSDL_mixer.a;PkgConfig::SDL")

pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
set_target_properties(PkgConfig::FREETYPE PROPERTIES INTERFACE_LINK_LIBRARIES ${FREETYPE_LIBDIR}/libfreetype.a)
add_library(brakkal_web_text STATIC
  ${CMAKE_SOURCE_DIR}/platform/web/web_font.cpp ${CMAKE_SOURCE_DIR}/platform/web/sdl_ttf_names.cpp)
target_include_directories(brakkal_web_text BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/platform/web/ttf)
target_include_directories(brakkal_web_text PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(brakkal_web_text PUBLIC PkgConfig::SDL PRIVATE PkgConfig::FREETYPE)
add_library(PkgConfig::SDL_TTF INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL_TTF PROPERTIES INTERFACE_LINK_LIBRARIES brakkal_web_text)
