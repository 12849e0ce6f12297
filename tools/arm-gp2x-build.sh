#!/bin/sh
# Builds the console's program with the GP2X toolchain file
# (cmake/toolchain-gp2x.cmake) and its flags for the handheld's ARM920T
# (ARMv4T, no floating-point unit), using Debian's armel compiler and the
# armel sysroot that tools/arm-sysroot.sh unpacks, in place of a GP2X SDK.
# It only builds: Debian's armel libraries are ARMv5TE, so the program links
# but is not one that the handheld could run. It checks that every object
# of the game's own code is ARMv4T code without floating-point instructions
# and that the program uses the soft-float calling convention.
#
#   tools/arm-gp2x-build.sh        (build-gp2x-armel/, the sysroot shared
#                                   with tools/arm-test.sh --arch armel)
set -e
cd "$(dirname "$0")/.."
build="${BRAKKAL2_GP2X_BUILD:-build-gp2x-armel}"
sysroot_dir="${BRAKKAL2_ARMEL_SYSROOT:-build-armel/sysroot}"
triplet=arm-linux-gnueabi
# The toolchain file's own defaults, whatever the shell has set.
unset GP2X_CPU_FLAGS GP2X_TOOLCHAIN_PREFIX GP2X_SYSROOT GP2X_LIBRARY_ARCHITECTURE

tools/install-deps.sh "g++-$triplet"
tools/arm-sysroot.sh --arch armel "$sysroot_dir"
sysroot="$(cd "$sysroot_dir" && pwd)"

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-gp2x.cmake \
    -DGP2X_TOOLCHAIN_PREFIX="$triplet-" -DGP2X_SYSROOT="$sysroot" \
    -DGP2X_LIBRARY_ARCHITECTURE="$triplet" \
    -DBRAKKAL2_CONSOLE=ON -DBRAKKAL2_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target brakkal2

status=0
# The build attributes of each object file: the architecture the code is
# for, and a Tag_FP_arch when it holds floating-point instructions.
objects="$(find "$build" -name '*.o' -path '*CMakeFiles*')"
[ -n "$objects" ] || { echo "$build: no object files"; exit 1; }
for object in $objects; do
    attributes="$("$triplet-readelf" -A "$object")"
    if ! echo "$attributes" | grep -q "Tag_CPU_arch: v4T$"; then
        echo "$object is not ARMv4T code: $(echo "$attributes" | grep Tag_CPU_arch:)"
        status=1
    fi
    if echo "$attributes" | grep -q "Tag_FP_arch"; then
        echo "$object holds floating-point instructions"
        status=1
    fi
done
if "$triplet-readelf" -A "$build/brakkal2" | grep -q "Tag_ABI_VFP_args"; then
    echo "$build/brakkal2 passes arguments in floating-point registers"
    status=1
fi
[ "$status" -eq 0 ] && echo "GP2X flags: $(echo "$objects" | wc -l) objects of ARMv4T code without floating point"
exit "$status"
