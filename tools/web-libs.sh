#!/bin/sh
# Builds SDL 1.2, SDL_mixer 1.2 (WAV only) and FreeType (no zlib, PNG,
# HarfBuzz, bzip2 or Brotli) with emcc, as static libraries in PREFIX, from
# Debian's sources unpacked by tools/web-sources.sh into SRC. A library
# already built the same way is kept: its stamp holds the checksum of the
# function here that builds it (and for SDL, of the page's sound device).
#
# SDL is configured as a generic Unix host without threads or assembly,
# video and joystick through its dummy drivers, and the page's own sound
# device (platform/web/sdl_web_audio.c) first among the sound drivers. The
# page and platform/web/ bring its pictures, keys, focus and sound to the
# browser.
#
#   tools/web-libs.sh SRC PREFIX
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
script="$root/tools/web-libs.sh"
src=$(cd "$1" && pwd)
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
jobs=${BRAKKAL2_JOBS:-2}
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
# For size: every byte is downloaded by each player of the page.
export CFLAGS="-Oz"
# Debian's emscripten finds its Node modules (acorn) there; a Node of its
# own from elsewhere does not look.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# The libraries' configure scripts predate emscripten: a Unix they know.
host=i686-pc-sysv5

# What a library's build depends on: its function below, the settings
# above it, and for SDL the page's sound device.
recipe() {
    {
        sed -n '/^export CFLAGS/,/^host=/p' "$script"
        sed -n "/^build_$1() {/,/^}/p" "$script"
        [ "$1" = sdl ] && cat "$root/platform/web/sdl_web_audio.c"
    } | cksum | cut -d' ' -f1
}
built() { [ "$(cat "$prefix/.$1.stamp" 2>/dev/null)" = "$(recipe "$1")" ]; }
done_with() { recipe "$1" >"$prefix/.$1.stamp"; }
log() { echo "web-libs: $*"; }

# configure and make quietly; the log is shown when a step fails.
run_logged() {
    name=$1
    shift
    if ! "$@" >>"$prefix/$name.log" 2>&1; then
        tail -n 40 "$prefix/$name.log"
        echo "web-libs: $name failed; the whole log is $prefix/$name.log"
        exit 1
    fi
}

build_sdl() {
    built sdl && return 0
    log "SDL 1.2"
    rm -f "$prefix/sdl.log"
    cd "$src/sdl"
    [ -f Makefile ] && run_logged sdl make distclean
    # The page's sound device comes first among SDL's sound drivers.
    if ! grep -q BRAKKAL2_WEB_bootstrap src/audio/SDL_audio.c; then
        sed -i 's/^static AudioBootStrap \*bootstrap\[\] = {$/extern AudioBootStrap BRAKKAL2_WEB_bootstrap;\n&\n\t\&BRAKKAL2_WEB_bootstrap,/' \
            src/audio/SDL_audio.c
        grep -q '&BRAKKAL2_WEB_bootstrap,' src/audio/SDL_audio.c
    fi
    run_logged sdl emconfigure ./configure --host=$host --prefix="$prefix" \
        --disable-shared --enable-static --disable-threads --disable-pthreads --disable-assembly \
        --disable-loadso --disable-cdrom --disable-rpath --disable-input-events --disable-input-tslib \
        --disable-video-x11 --disable-dga --disable-video-dga --disable-video-fbcon --disable-video-directfb \
        --disable-video-ps2gs --disable-video-ps3 --disable-video-ggi --disable-video-svga \
        --disable-video-vgl --disable-video-wscons --disable-video-aalib --disable-video-caca \
        --disable-video-opengl --disable-osmesa-shared --enable-video-dummy \
        --disable-oss --disable-alsa --disable-esd --disable-pulseaudio --disable-arts --disable-nas \
        --disable-diskaudio --disable-sndio --enable-dummyaudio --enable-joystick
    grep -q '^#define SDL_JOYSTICK_DUMMY 1' include/SDL_config.h
    grep -q '^#define SDL_THREADS_DISABLED 1' include/SDL_config.h
    run_logged sdl emmake make -j"$jobs"
    # The sound device joins the library it plugs into.
    run_logged sdl emcc $CFLAGS -Iinclude -Isrc -Isrc/audio -c "$root/platform/web/sdl_web_audio.c" \
        -o build/sdl_web_audio.o
    run_logged sdl emar rs build/.libs/libSDL.a build/sdl_web_audio.o
    run_logged sdl emmake make install
    done_with sdl
}

build_mixer() {
    built mixer && return 0
    log "SDL_mixer 1.2"
    rm -f "$prefix/mixer.log"
    cd "$src/sdl-mixer"
    [ -f Makefile ] && run_logged mixer make distclean
    run_logged mixer emconfigure ./configure --host=$host --prefix="$prefix" \
        --with-sdl-prefix="$prefix" --disable-sdltest --disable-shared --enable-static \
        --disable-music-cmd --enable-music-wave --disable-music-mod --disable-music-mod-modplug \
        --disable-music-midi --disable-music-timidity-midi --disable-music-native-midi \
        --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac \
        --disable-music-mp3 --disable-music-mp3-mad-gpl --disable-smpegtest
    run_logged mixer emmake make -j"$jobs"
    run_logged mixer emmake make install
    done_with mixer
}

build_freetype() {
    built freetype && return 0
    log "FreeType"
    rm -f "$prefix/freetype.log"
    cd "$src/freetype"
    [ -f builds/unix/unix-cc.mk ] && run_logged freetype make distclean
    run_logged freetype emconfigure ./configure --host=$host --prefix="$prefix" \
        --disable-shared --enable-static --without-zlib --without-bzip2 --without-png \
        --without-harfbuzz --without-brotli
    # Its configure adds -pthread when the compiler takes it; with emcc that
    # builds for shared memory, which a program without threads cannot link.
    sed -i 's/ -pthread//g' builds/unix/unix-cc.mk
    if grep -q -- -pthread builds/unix/unix-cc.mk; then
        echo "web-libs: FreeType still asks for -pthread"
        exit 1
    fi
    # Only what the game's one font needs: TrueType outlines, which carry
    # no hinting instructions and so go to the autofitter, drawn smooth.
    # No other font formats, validators, caches or packed fonts, no
    # variations, names, embedded bitmaps, colour layers or Mac resources.
    cat >modules.cfg <<'MODULES'
FONT_MODULES += truetype
FONT_MODULES += sfnt
HINTING_MODULES += autofit
RASTER_MODULES += smooth
BASE_EXTENSIONS += ftbitmap.c
MODULES
    for option in FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST \
        FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_BYTECODE_INTERPRETER \
        TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_BDF \
        TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS; do
        sed -i "s|^#define $option\$|/* #undef $option */|" builds/unix/ftoption.h
        if grep -q "^#define $option\$" builds/unix/ftoption.h; then
            echo "web-libs: FreeType keeps $option"
            exit 1
        fi
    done
    run_logged freetype emmake make -j"$jobs"
    run_logged freetype emmake make install
    done_with freetype
}

build_sdl
build_mixer
build_freetype
log "the libraries are in $prefix"
