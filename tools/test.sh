#!/bin/sh
# Checks that every include points down the layers and every shell script
# passes shellcheck; builds the game with AddressSanitizer and
# UndefinedBehaviorSanitizer (a warning fails the build) and runs every test;
# runs the store's writer tests under ThreadSanitizer;
# checks what it installs for a desktop; checks that the console build starts
# no game without its joystick; then runs every fuzz target for a short while,
# the tests on 32-bit ARM under emulation (armhf, and armel on the handheld's
# class of CPU) and builds the console's program with the GP2X toolchain
# file. Says how long each step took.
set -e
cd "$(dirname "$0")/.."
started=$(date +%s)
step_started=$started
last_step="the start"
took() {
    now=$(date +%s)
    echo "== $1: $((now - step_started)) s (in all $((now - started)) s)"
    step_started=$now
    last_step=$1
}
# A failing step says so, with the last one that passed.
trap 'status=$?; [ "$status" -eq 0 ] || echo "== failed with status $status in the step after: $last_step"' EXIT
tools/install-deps.sh --tests
took "installing what the tests need"
tools/check-layers.sh
tools/check-scripts.sh
took "layer and script checks"
jobs="$(nproc)"
# -O1 with line tables only: half the compile time of -O2 -g with the
# sanitizers, and their reports still name file and line.
flags="-O1 -g1 -DNDEBUG"
cmake -S . -B build-test -DBRAKKAL2_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
cmake --build build-test -j"$jobs"
took "native build"
ctest --test-dir build-test -j"$jobs" --output-on-failure
took "native tests"
# The card's writer thread under ThreadSanitizer: a small build of the store
# and its thread tests only.
cmake -S . -B build-tsan -DBRAKKAL2_THREAD_CHECK=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
cmake --build build-tsan -j"$jobs"
ctest --test-dir build-tsan -j"$jobs" --output-on-failure
took "thread check"
tools/check-package.sh build-test
took "package check"

cmake -S . -B build-console -DBRAKKAL2_CONSOLE=ON -DBRAKKAL2_TESTS=OFF >/dev/null
cmake --build build-console -j"$jobs" --target brakkal2
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-console/brakkal2 || status=$?
if [ "$status" -ne 0 ]; then
    echo "console build without joystick 0: exit status $status, expected 0"
    exit 1
fi
echo "console build without joystick 0: exits with status 0"
took "console build"

fuzz/run.sh "${BRAKKAL2_FUZZ_SECONDS:-10}"
took "fuzzing"
tools/arm-test.sh --short
took "armhf tests"
tools/arm-test.sh --arch armel --short
took "armel tests"
tools/arm-gp2x-build.sh
took "GP2X build"
# Last, when everything else passed: the browser build, its replays under
# Node and its page in headless Chromium.
tools/web-test.sh
took "browser build and tests"
