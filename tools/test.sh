#!/bin/sh
# Checks that every include points down the layers; builds the game with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; checks
# what it installs for a desktop; checks that the console build starts no
# game without its joystick; then runs every fuzz target for a short while,
# the tests on 32-bit ARM under emulation (armhf, and armel on the handheld's
# class of CPU) and builds the console's program with the GP2X toolchain file.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
tools/check-layers.sh
jobs="$(nproc)"
cmake -S . -B build-test -DBRAKKAL2_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test -j"$jobs" --output-on-failure
tools/check-package.sh build-test

cmake -S . -B build-console -DBRAKKAL2_CONSOLE=ON -DBRAKKAL2_TESTS=OFF >/dev/null
cmake --build build-console -j"$jobs" --target brakkal2
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-console/brakkal2 || status=$?
if [ "$status" -ne 0 ]; then
    echo "console build without joystick 0: exit status $status, expected 0"
    exit 1
fi
echo "console build without joystick 0: exits with status 0"

fuzz/run.sh "${BRAKKAL2_FUZZ_SECONDS:-10}"
tools/arm-test.sh --short
tools/arm-test.sh --arch armel --short
tools/arm-gp2x-build.sh
