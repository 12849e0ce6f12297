#!/bin/sh
# Unpacks the sources of SDL 1.2, SDL_mixer 1.2 and FreeType from the
# machine's own Debian archive into DIR (once; an unpacked tree is kept).
# A deb-src line for the same archive and suites as the machine's binary
# packages is added when there is none.
#
#   tools/web-sources.sh DIR
set -eu
mkdir -p "$1"
# Absolute: the fetch below works inside it.
dir=$(cd "$1" && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

have_all() {
    [ -f "$dir/sdl/configure" ] && [ -f "$dir/sdl-mixer/configure" ] && [ -f "$dir/freetype/configure" ]
}
have_all && exit 0

# The source lines mirror the binary ones: a deb822 file's "Types: deb"
# stanzas, or a one-line list's "deb " lines.
add_source_lines() {
    if apt-get indextargets 2>/dev/null | grep -q '^Identifier: Sources$'; then return 0; fi
    list=/etc/apt/sources.list.d/brakkal2-deb-src.sources
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        [ "$f" = "$list" ] && continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /debian/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done | $sudo tee "$list" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list | $sudo tee -a "$list.list" >/dev/null
        $sudo mv "$list.list" /etc/apt/sources.list.d/brakkal2-deb-src.list
    fi
    $sudo apt-get update
}

add_source_lines
cd "$dir"
# One name for each tree, whatever version the archive holds.
fetch() {
    package=$1
    name=$2
    [ -f "$name/configure" ] && return 0
    rm -rf "$name" "$name.tmp"
    mkdir "$name.tmp"
    (cd "$name.tmp" && apt-get source --only-source "$package" >../"$name".log 2>&1) || {
        cat "$name".log
        exit 1
    }
    tree=$(find "$name.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$tree" "$name"
    rm -rf "$name.tmp"
}
fetch libsdl1.2 sdl
fetch sdl-mixer1.2 sdl-mixer
fetch freetype freetype
have_all
