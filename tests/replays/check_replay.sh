#!/bin/bash
# Plays a recorded session back through the real program, headless and flat
# out, twice, and compares what it ended with to the stored outcome.
#
#   check_replay.sh BRAKKAL2_BINARY SOURCE_DIR REPLAY EXPECTED
#
# BRAKKAL2_RUNNER, when set, is the command that runs the program (an
# emulator for a cross build).
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
replay=$(realpath "$3")
expected=$(cat "$4")

play_once() {
    local work
    work=$(mktemp -d /tmp/brakkal2-replay-XXXXXX)
    # A card named by BRAKKAL2_CARD must be there: the game makes none.
    mkdir "$work/card"
    ln -s "$source_dir/data" "$work/data"
    ln -s "$source_dir/lang" "$work/lang"
    (cd "$work" && BRAKKAL2_CARD="$work/card" USER=bot SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=0 ${BRAKKAL2_RUNNER:-} "$binary" --replay "$replay" --fast) | tail -n 1
    rm -rf "$work"
}

first=$(play_once)
second=$(play_once)
status=0
if [ "$first" != "$expected" ]; then
    echo "replay $(basename "$replay") ended differently:"
    echo "  expected: $expected"
    echo "  got:      $first"
    status=1
fi
if [ "$first" != "$second" ]; then
    echo "two runs of the same replay differ:"
    echo "  $first"
    echo "  $second"
    status=1
fi
[ "$status" -eq 0 ] && echo "replay $(basename "$replay"): $first"
exit "$status"
