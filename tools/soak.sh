#!/bin/sh
# The long soak test: an hour of frames (225,000 at 16 ms) of the real game,
# headless and unpaced, played by a random player; every frame is checked
# against the game's rules, and memory may not grow after the first minute.
#
#   tools/soak.sh [--sanitize] [--frames N] [--seed S]
#
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (slower). The seed makes a run repeatable; a failing run names its frame.
set -e
cd "$(dirname "$0")/.."
build="build-soak"
sanitize=OFF
frames=225000
seed=1
while [ $# -gt 0 ]; do
    case "$1" in
    --sanitize) sanitize=ON; build="build-soak-sanitize" ;;
    --frames) frames="$2"; shift ;;
    --seed) seed="$2"; shift ;;
    *) echo "usage: tools/soak.sh [--sanitize] [--frames N] [--seed S]" >&2; exit 2 ;;
    esac
    shift
done
tools/install-deps.sh --tests
cmake -S . -B "$build" -DBRAKKAL2_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j"$(nproc)" --target brakkal_soak
start="$(date +%s)"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/soak/brakkal_soak" --frames "$frames" --seed "$seed"
echo "soak: $(($(date +%s) - start)) s"
