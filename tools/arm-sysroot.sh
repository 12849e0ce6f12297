#!/bin/sh
# Builds a Debian armhf sysroot for cross-compiling the game: the C and C++
# libraries, SDL 1.2, SDL_mixer, SDL_ttf, libpng and GoogleTest with every
# library they load, unpacked from Debian's armhf packages into one directory.
# Nothing is installed into the host system. A sysroot built from the same
# package list is kept and reused.
#
#   tools/arm-sysroot.sh DIR
set -e
sysroot="${1:?usage: tools/arm-sysroot.sh DIR}"
arch=armhf
triplet=arm-linux-gnueabihf

# What the game and its tests are compiled and linked against, beside the
# cross compiler's own C and C++ libraries.
dev_packages="libsdl1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev libgtest-dev"
# What they load when they run, with every library those load in turn (worked
# out below).
runtime_packages="libstdc++6 libasan8 libubsan1 libsdl1.2debian libsdl-mixer1.2 libsdl-ttf2.0-0 libpng16-16"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The armhf package lists, next to the host's.
if ! dpkg --print-foreign-architectures | grep -qx "$arch" ||
   ! apt-cache show "libsdl1.2debian:$arch" >/dev/null 2>&1; then
    $sudo dpkg --add-architecture "$arch"
    $sudo apt-get update
fi

# The packages apt would install for the runtime libraries on an empty
# armhf system: the first choice of every alternative, nothing recommended.
closure() {
    empty="$(mktemp -d)"
    : >"$empty/status"
    args=""
    for p in $runtime_packages; do args="$args $p:$arch"; done
    apt-get -s -o Dir::State::Status="$empty/status" -o APT::Install-Recommends=false \
        install $args | awk '$1 == "Inst" { print $2 }' | grep ":$arch\$" | sed "s/:$arch\$//"
    rm -rf "$empty"
    for p in $dev_packages; do echo "$p"; done
}

mkdir -p "$sysroot"
sysroot="$(cd "$sysroot" && pwd)"
wanted="$(closure | sort -u)"
if [ -f "$sysroot/.packages" ] && [ "$(cat "$sysroot/.packages")" = "$wanted" ]; then
    exit 0
fi

echo "Building the $arch sysroot in $sysroot"
find "$sysroot" -mindepth 1 -delete
debs="$sysroot/.debs"
mkdir -p "$debs"
chmod 777 "$debs"  # apt's download user writes here
names=""
for p in $wanted; do names="$names $p:$arch"; done
(cd "$debs" && apt-get download $names >/dev/null)
for deb in "$debs"/*.deb; do
    dpkg-deb -x "$deb" "$sysroot"
done
rm -rf "$debs"

# Links that point at absolute paths would leave the sysroot: make them
# relative to it.
find "$sysroot" -type l | while read -r link; do
    target="$(readlink "$link")"
    case "$target" in
    /*)
        dir="$(dirname "$link")"
        ln -sfn "$(realpath -m --relative-to="$dir" "$sysroot$target")" "$link"
        ;;
    esac
done

echo "$wanted" >"$sysroot/.packages"
