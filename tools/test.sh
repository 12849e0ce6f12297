#!/bin/sh
# Builds the game with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; then checks that the console build starts no game without
# its joystick.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
jobs="$(nproc)"
cmake -S . -B build-test -DBRAKKAL2_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test -j"$jobs" --output-on-failure

cmake -S . -B build-console -DBRAKKAL2_CONSOLE=ON -DBRAKKAL2_TESTS=OFF >/dev/null
cmake --build build-console -j"$jobs" --target brakkal2
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-console/brakkal2 || status=$?
if [ "$status" -ne 0 ]; then
    echo "console build without joystick 0: exit status $status, expected 0"
    exit 1
fi
echo "console build without joystick 0: exits with status 0"
