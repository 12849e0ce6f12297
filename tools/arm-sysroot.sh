#!/bin/sh
# Builds a Debian sysroot for cross-compiling the game to 32-bit ARM: the C
# and C++ libraries, SDL 1.2, SDL_mixer, SDL_ttf, libpng and GoogleTest with
# every library they load, unpacked from Debian's packages of one
# architecture into one directory: armhf (ARMv7, hardware floating point) or
# armel (ARMv5TE, soft float, the nearest to the handheld's ARM920T). Nothing
# is installed into the host system. A sysroot built from the same package
# list is kept and reused.
#
#   tools/arm-sysroot.sh [--arch armhf|armel] DIR
set -e
arch=armhf
if [ "${1:-}" = "--arch" ]; then
    arch="${2:?usage: tools/arm-sysroot.sh [--arch armhf|armel] DIR}"
    shift 2
fi
case "$arch" in
armhf | armel) ;;
*)
    echo "tools/arm-sysroot.sh: unknown architecture $arch (armhf or armel)" >&2
    exit 2
    ;;
esac
sysroot="${1:?usage: tools/arm-sysroot.sh [--arch armhf|armel] DIR}"

# What the game and its tests are compiled and linked against, beside the
# cross compiler's own C and C++ libraries (libpng's pkg-config file asks for
# zlib's).
dev_packages="libsdl1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev zlib1g-dev libgtest-dev"
# What they load when they run, with every library those load in turn (worked
# out below).
runtime_packages="libstdc++6 libasan8 libubsan1 libsdl1.2debian libsdl-mixer1.2 libsdl-ttf2.0-0 libpng16-16"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The package lists of the architecture, next to the host's.
if ! dpkg --print-foreign-architectures | grep -qx "$arch" ||
   ! apt-cache show "libsdl1.2debian:$arch" >/dev/null 2>&1; then
    $sudo dpkg --add-architecture "$arch"
    $sudo apt-get update
fi

# The packages apt would install for the runtime libraries on an empty
# system of the architecture: the first choice of every alternative, nothing
# recommended.
closure() {
    empty="$(mktemp -d)"
    : >"$empty/status"
    args=""
    for p in $runtime_packages; do args="$args $p:$arch"; done
    # shellcheck disable=SC2086 # one word a package
    apt-get -s -o Dir::State::Status="$empty/status" -o APT::Install-Recommends=false \
        install $args | awk '$1 == "Inst" { print $2 }' | grep ":$arch\$" | sed "s/:$arch\$//"
    rm -rf "$empty"
    for p in $dev_packages; do echo "$p"; done
}

mkdir -p "$sysroot"
sysroot="$(cd "$sysroot" && pwd)"
wanted="$(closure | sort -u)"
# The architecture heads the stamp: the same package names of another
# architecture make another sysroot.
stamp="$(echo "$arch"; echo "$wanted")"
if [ -f "$sysroot/.packages" ] && [ "$(cat "$sysroot/.packages")" = "$stamp" ]; then
    exit 0
fi

echo "Building the $arch sysroot in $sysroot"
find "$sysroot" -mindepth 1 -delete
debs="$sysroot/.debs"
mkdir -p "$debs"
chmod 777 "$debs"  # apt's download user writes here
names=""
for p in $wanted; do names="$names $p:$arch"; done
# shellcheck disable=SC2086 # one word a package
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

echo "$stamp" >"$sysroot/.packages"
