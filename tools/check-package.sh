#!/bin/sh
# Checks what a desktop gets from `cmake --install`: installs a built tree
# twice, into a prefix chosen at install time and staged under DESTDIR as a
# distribution's package does, and checks that every file lands where it
# belongs and nothing else is there; then validates the software centre's
# description (appstreamcli) and the desktop entry (desktop-file-validate),
# renders both manual pages without a warning, checks that they name every
# option the programs' --help prints, and that the icons are the pixel art
# scaled by whole numbers.
#
#   tools/check-package.sh [BUILD_DIR]     (default build-test, built already)
set -e
cd "$(dirname "$0")/.."
build="${1:-build-test}"
if [ ! -x "$build/brakkal2" ] || [ ! -x "$build/tools/expstore/expstore" ]; then
    echo "check-package: build $build first (brakkal2 and expstore)" >&2
    exit 2
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "check-package: $*" >&2
    status=1
}

metainfo=io.github.quenlorix.brakkal2.metainfo.xml

# The library directory the build was configured with.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
libdir=${libdir:-lib}

# Every file an installation holds, relative to its prefix.
expected_files() {
    echo bin/brakkal2
    echo bin/expstore
    (cd data && find . -type f | sed 's|^\./|share/brakkal2/data/|')
    (cd lang && find . -type f | sed 's|^\./|share/brakkal2/lang/|')
    echo share/applications/brakkal2.desktop
    echo share/metainfo/$metainfo
    for size in 16 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/brakkal2.png"
    done
    echo share/man/man6/brakkal2.6
    echo share/man/man1/expstore.1
    # The achievement store, for other games to link.
    echo "$libdir/libbrakkal2-store.a"
    echo "$libdir/pkgconfig/brakkal2-store.pc"
    echo include/brakkal2/exp.h
}
expected_files | sort >"$tmp/expected"

# The tree under $1 holds exactly the expected files, each a regular file.
check_tree() {
    (cd "$1" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/found"
    if ! cmp -s "$tmp/expected" "$tmp/found"; then
        fail "$2 does not hold what it should (< missing, > not expected):"
        diff "$tmp/expected" "$tmp/found" | grep '^[<>]' >&2 || true
    fi
    if [ -n "$(cd "$1" && find . ! -type d ! -type f)" ]; then
        fail "$2 holds something other than plain files and directories"
    fi
    for program in bin/brakkal2 bin/expstore; do
        [ -x "$1/$program" ] || fail "$2: $program is not executable"
    done
}

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
check_tree "$tmp/prefix" "cmake --install --prefix"
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$tmp/stage/usr" "DESTDIR=... cmake --install --prefix /usr"
root="$tmp/prefix"

# The software centre's description and the desktop entry, as installed.
appstreamcli validate --no-net --strict "$root/share/metainfo/$metainfo" >"$tmp/appstream" || {
    cat "$tmp/appstream" >&2
    fail "$metainfo does not validate"
}
# The staged tree as a software centre reads it: the metainfo with the desktop
# entry it launches.
appstreamcli validate-tree --no-net --strict "$tmp/stage" >"$tmp/appstream" || {
    cat "$tmp/appstream" >&2
    fail "the installed tree does not validate"
}
desktop-file-validate "$root/share/applications/brakkal2.desktop" ||
    fail "brakkal2.desktop does not validate"
version="$("$build/brakkal2" --version | awk '{ print $NF }')"
newest="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/share/metainfo/$metainfo" | head -n 1)"
[ "$newest" = "$version" ] ||
    fail "$metainfo: the newest release is ${newest:-none}, the program is $version"
grep -qx "Exec=brakkal2" "$root/share/applications/brakkal2.desktop" ||
    fail "brakkal2.desktop does not start the installed brakkal2"
grep -qx "Icon=brakkal2" "$root/share/applications/brakkal2.desktop" ||
    fail "brakkal2.desktop does not name the installed icon"

# The manual pages render without a warning, can be found by whatis, and name
# every option of the program's --help.
check_page() {
    page="$root/share/man/$1"
    [ -f "$page" ] || return 0  # reported with the installed files
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$tmp/warnings" ||
        fail "man cannot render $1"
    if [ -s "$tmp/warnings" ]; then
        fail "man warns about $1:"
        cat "$tmp/warnings" >&2
    fi
    LC_ALL=C.UTF-8 lexgrog "$page" >/dev/null || fail "$1 has no NAME line that whatis can read"
    for option in $("$2" --help | grep -o -- '\(^\|[ ,[]\)--*[a-z][a-z0-9-]*' | sed 's/^[ ,[]//' | sort -u); do
        escaped="$(echo "$option" | sed 's/-/\\-/g')"
        grep -qF -- "$escaped" "$page" || fail "$1 does not describe $option, which $2 --help prints"
    done
}
check_page man6/brakkal2.6 "$build/brakkal2"
check_page man1/expstore.1 "$build/tools/expstore/expstore"

# The icons: the committed ones and the installed ones are the hero's pixel
# art at six whole-number scales.
/usr/bin/python3 tools/desktop_icons.py --check || fail "dist/icons/ is stale"
/usr/bin/python3 tools/desktop_icons.py --check-theme "$root/share/icons/hicolor" ||
    fail "the installed icons are not the pixel art"

if [ "$status" -eq 0 ]; then
    echo "package: every file in its place; metainfo, desktop entry, manual pages and icons pass"
fi
exit "$status"
