#!/bin/sh
# Builds the game with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
cmake -S . -B build-test -DBRAKKAL2_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test -j"$(nproc)" --output-on-failure
