#!/bin/sh
# Cross-compiles the game and its tests for 32-bit little-endian ARM (armhf,
# like the handheld) with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the tests under qemu-user with SDL's dummy drivers. Installs the
# cross compiler and qemu when missing; the ARM libraries go into a sysroot
# under the build directory, never into the system. Extra arguments go to
# ctest, e.g. tools/arm-test.sh -R TextTable
#
# --short (as tools/test.sh runs it) leaves out the soak and the failing-card,
# hostile-file and power-cut tests: they take minutes under emulation, run
# natively in the same test run, and the failing-card test, which starts the
# whole game many times, trips a CHECK inside AddressSanitizer's runtime
# under qemu-user (it passes on ARM without the sanitizers).
set -e
cd "$(dirname "$0")/.."
build="${BRAKKAL2_ARM_BUILD:-build-arm}"
if [ "${1:-}" = "--short" ]; then
    shift
    set -- -E '^(soak_short|FailingCard\.|HostileFiles\.|PowerCut\.)' "$@"
fi

tools/install-deps.sh g++-arm-linux-gnueabihf qemu-user

tools/arm-sysroot.sh "$build/sysroot"
sysroot="$(cd "$build/sysroot" && pwd)"

jobs="$(nproc)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake \
    -DBRAKKAL2_ARM_SYSROOT="$sysroot" -DBRAKKAL2_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
header="$(arm-linux-gnueabihf-readelf -h "$build/brakkal2")"
for field in "Class: *ELF32" "Data: *2's complement, little endian" "Machine: *ARM"; do
    echo "$header" | grep -q "$field" || {
        echo "$build/brakkal2 is not a 32-bit little-endian ARM program"
        exit 1
    }
done
ctest --test-dir "$build" -j"$jobs" --output-on-failure "$@"
