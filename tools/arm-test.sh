#!/bin/sh
# Cross-compiles the game and its tests for 32-bit little-endian ARM and runs
# the tests under qemu-user with SDL's dummy drivers. Installs the cross
# compiler and qemu when missing; the ARM libraries go into a sysroot under
# the build directory, never into the system. Extra arguments go to ctest,
# e.g. tools/arm-test.sh -R TextTable
#
#   tools/arm-test.sh [--arch armhf|armel] [--asan] [--short] [CTEST ARGUMENTS...]
#
# armhf (the default): ARMv7 with hardware floating point, in build-armhf/.
# armel: ARMv5TE, soft float, run on an emulated ARM926, the nearest to the
# handheld's ARM920T, in build-armel/.
# Both are Release builds without the sanitizers: the native test run has
# them, and under emulation they make the build three times and every test
# several times slower. --asan builds with AddressSanitizer and
# UndefinedBehaviorSanitizer all the same.
#
# --short (as tools/test.sh runs it) leaves out the soak, the failing-card,
# held-change, hostile-file, power-cut and crash-state tests and the window
# switches: they take minutes under emulation and run natively in the same
# test run.
# (With --asan, the failing-card test, which starts the whole game many
# times, trips a CHECK inside AddressSanitizer's runtime under qemu-user.)
set -e
cd "$(dirname "$0")/.."
arch=armhf
short=no
asan=no
while [ $# -gt 0 ]; do
    case "$1" in
    --arch) arch="${2:?--arch needs armhf or armel}"; shift 2 ;;
    --short) short=yes; shift ;;
    --asan) asan=yes; shift ;;
    *) break ;;
    esac
done
case "$arch" in
armhf) triplet=arm-linux-gnueabihf ;;
armel) triplet=arm-linux-gnueabi ;;
*)
    echo "tools/arm-test.sh: unknown architecture $arch (armhf or armel)" >&2
    exit 2
    ;;
esac
sanitize=OFF build_type=Release
if [ "$asan" = yes ]; then
    sanitize=ON build_type=RelWithDebInfo
fi
build="${BRAKKAL2_ARM_BUILD:-build-$arch}"
# qemu-user cannot start a thread in a forked child (it fails an assertion
# of its own), which the test of a child's exit with the card's writer and
# the tests of copies of the game on one card do: those run natively only.
left_out='CardWriter\.TheProcessEndWaitsForTheCardWithinItsBound$|SharedCard\.'
if [ "$short" = yes ]; then
    left_out="$left_out|soak_short|FailingCard\.|HeldChanges\.|HostileFiles\.|PowerCut\.|reliability_crash_states|Starts/WindowSwitch\."
fi
set -- -E "^($left_out)" "$@"

tools/install-deps.sh "g++-$triplet" qemu-user

tools/arm-sysroot.sh --arch "$arch" "$build/sysroot"
sysroot="$(cd "$build/sysroot" && pwd)"

jobs="$(nproc)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm.cmake \
    -DBRAKKAL2_ARM_ARCH="$arch" -DBRAKKAL2_ARM_SYSROOT="$sysroot" \
    -DBRAKKAL2_SANITIZE="$sanitize" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$build" -j"$jobs"
header="$("$triplet-readelf" -h "$build/brakkal2")"
for field in "Class: *ELF32" "Data: *2's complement, little endian" "Machine: *ARM"; do
    echo "$header" | grep -q "$field" || {
        echo "$build/brakkal2 is not a 32-bit little-endian ARM program"
        exit 1
    }
done
ctest --test-dir "$build" -j"$jobs" --output-on-failure "$@"
