#!/bin/sh
# Builds the game for web browsers into build-web/: the page's folder
# build-web/site/, ready for any static web host, and brakkal2-node.js (with
# its wasm), the same game for Node:
#
#   node build-web/brakkal2-node.js --replay tests/replays/NAME.replay --fast
#
# Installs what it needs (Debian's emscripten and Node), unpacks Debian's
# sources of SDL 1.2, SDL_mixer and FreeType and builds them with emcc
# (tools/web-sources.sh, tools/web-libs.sh; kept in build-web/libs/ and
# built again only when those scripts change), then the game.
#
#   tools/web.sh
set -eu
cd "$(dirname "$0")/.."
build="build-web"
jobs=${BRAKKAL2_JOBS:-$(nproc)}
export BRAKKAL2_JOBS="$jobs"

tools/install-deps.sh emscripten nodejs dpkg-dev zopfli
tools/web-sources.sh "$build/libs/src"
tools/web-libs.sh "$build/libs/src" "$build/libs/prefix"

prefix=$(pwd)/$build/libs/prefix
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# Debian's emscripten finds its Node modules there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
# shellcheck disable=SC2086 # the launcher is two words or none
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRAKKAL2_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr $launcher >/dev/null
cmake --build "$build" --target brakkal2-site brakkal2-node -j"$jobs"
for file in site/index.html site/sw.js brakkal2-node.js brakkal2-node.wasm; do
    [ -f "$build/$file" ] || {
        echo "web: $build/$file was not made"
        exit 1
    }
done
echo "web: the page is in $build/site/ (serve it, e.g. python3 -m http.server -d $build/site 8000);"
echo "web: node $build/brakkal2-node.js --replay FILE --fast plays a replay"
