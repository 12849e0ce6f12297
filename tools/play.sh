#!/bin/sh
# Builds the game and starts it. Extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBRAKKAL2_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/brakkal2 "$@"
