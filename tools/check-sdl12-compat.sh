#!/bin/sh
# Builds the game and its tests against Debian's SDL 1.2 compatibility layer
# (libsdl1.2-compat, SDL 1.2 on top of SDL 2), which newer distributions ship
# instead of SDL 1.2 itself, and runs the tests on it. The layer is unpacked
# into the build directory, so the system's SDL 1.2 stays as it is.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
build="build-compat"
prefix="$(pwd)/$build/sdl12-compat"
if [ ! -f "$prefix/lib/libSDL-1.2.so.0" ]; then
    dpkg -s libsdl2-2.0-0 >/dev/null 2>&1 || {
        sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
        $sudo apt-get install -y --no-install-recommends libsdl2-2.0-0
    }
    rm -rf "$prefix"
    mkdir -p "$prefix/debs" "$prefix/root" "$prefix/include/SDL" "$prefix/lib/pkgconfig"
    (cd "$prefix/debs" && apt-get download libsdl1.2-compat libsdl1.2-compat-dev)
    for deb in "$prefix"/debs/*.deb; do dpkg -x "$deb" "$prefix/root"; done
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    cp "$prefix"/root/usr/include/SDL/*.h "$prefix/include/SDL/"
    # SDL_mixer and SDL_ttf stay Debian's own; they load whatever libSDL-1.2 is found.
    cp /usr/include/SDL/SDL_mixer.h /usr/include/SDL/SDL_ttf.h "$prefix/include/SDL/"
    cp -P "$prefix"/root/usr/lib/"$multiarch"/sdl12-compat/libSDL-1.2.so* "$prefix/lib/"
    ln -sf libSDL-1.2.so.0 "$prefix/lib/libSDL.so"
    cat >"$prefix/lib/pkgconfig/sdl.pc" <<PC
Name: sdl12_compat
Description: SDL 1.2 compatibility layer
Version: 1.2.60
Libs: -L$prefix/lib -Wl,-rpath,$prefix/lib -lSDL
Cflags: -I$prefix/include -I$prefix/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT
PC
fi
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-I$prefix/include" >/dev/null
cmake --build "$build" -j"$(nproc)"
LD_LIBRARY_PATH="$prefix/lib" ctest --test-dir "$build" -j"$(nproc)" --output-on-failure -E end_to_end
