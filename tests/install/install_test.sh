#!/bin/bash
# Installs the built game into a new prefix, as a player would with
# `cmake --install build --prefix ~/.local`, and starts the installed program
# from another directory: it plays a recorded game to its recorded end, and
# a session of its own saves "records.dat" in the user's data directory and
# nothing where it was started. A copy of the program without its data says
# where it looked and fails. Another game, in C, builds against the installed
# store library through pkg-config alone.
#
#   install_test.sh CMAKE BUILD_DIR REPLAY EXPECTED [C_FLAGS]
# C_FLAGS: what the build's own objects need at link time (the sanitizers).
set -u
cmake=$1
build=$(realpath "$2")
replay=$(realpath "$3")
expected=$(cat "$4")
c_flags=${5:-}
work=$(mktemp -d /tmp/brakkal2-install-XXXXXX)
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

prefix="$work/prefix with space"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAILED: cmake --install"
    exit 1
fi
check "the program is in bin/" test -x "$prefix/bin/brakkal2"
check "its data is in share/brakkal2/" test -d "$prefix/share/brakkal2/data" -a -d "$prefix/share/brakkal2/lang"

mkdir -p "$work/elsewhere" "$work/home"
run() {  # run PROGRAM ARGS...: from another directory, as a user whose home is empty
    (cd "$work/elsewhere" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u BRAKKAL2_CARD HOME="$work/home" \
        USER=player LANG=C SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$@")
}

got=$(run "$prefix/bin/brakkal2" --replay "$replay" --fast 2>"$work/replay.log" | tail -n 1)
check "the installed game plays the replay to its recorded end" test "$got" = "$expected"
[ "$got" = "$expected" ] || { echo "  expected: $expected"; echo "  got:      $got"; cat "$work/replay.log"; }

# Paths given relative to where the player stands: a replay of theirs, a
# card beside it and a recording to make, all in their own folder.
mkdir -p "$work/runs/relcard"
cp "$replay" "$work/runs/mine.replay"
got=$(cd "$work/runs" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" USER=player LANG=C \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/bin/brakkal2" --replay mine.replay --fast 2>"$work/relative.log" | tail -n 1)
check "a relative --replay is found where the player stands" test "$got" = "$expected"
(cd "$work/runs" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" USER=player LANG=C \
    BRAKKAL2_CARD=relcard SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/bin/brakkal2" --record new.replay) >>"$work/relative.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do
    [ -s "$work/runs/relcard/exp/activeexp" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 0.5
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=""
check "a relative BRAKKAL2_CARD is the card where the player stands" test -s "$work/runs/relcard/exp/activeexp"
check "a relative --record is written where the player stands" test -s "$work/runs/new.replay"
check "and nothing of it in the installed data" test ! -e "$prefix/share/brakkal2/new.replay" -a ! -e "$prefix/share/brakkal2/relcard"

# A session of its own, ended as a window manager ends a program.
# The subshell becomes the game, so that the signal reaches it.
(cd "$work/elsewhere" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u BRAKKAL2_CARD HOME="$work/home" \
    USER=player LANG=C SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/bin/brakkal2") >"$work/game.log" 2>&1 &
game_pid=$!
user_dir="$work/home/.local/share/brakkal2"
for _ in $(seq 600); do
    [ -s "$user_dir/card/exp/activeexp" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
sleep 0.5
kill -TERM "$game_pid"
wait "$game_pid"
game_status=$?
game_pid=""
check "the installed game ends cleanly when asked (status $game_status)" test "$game_status" -eq 0
check "it keeps records.dat in the user's data directory" test "$(stat -c %s "$user_dir/records.dat" 2>/dev/null)" = 140
check "its desktop card is there too" test -d "$user_dir/card/exp"
check "it writes nothing where it was started" test -z "$(ls -A "$work/elsewhere")"
check "nor in its installed data" test ! -e "$prefix/share/brakkal2/records.dat"

# The program alone, without its data: it says where it looked and fails.
mkdir -p "$work/lonely/bin"
cp "$prefix/bin/brakkal2" "$work/lonely/bin/"
run "$work/lonely/bin/brakkal2" >"$work/lonely.log" 2>&1
lonely_status=$?
check "a program without its data fails (status $lonely_status)" test "$lonely_status" -ne 0
check "and names where it looked" grep -q "$work/lonely/bin" "$work/lonely.log"
check "it writes nothing where it was started" test -z "$(ls -A "$work/elsewhere")"

# Another game, in C, with a global of its own named as the store's state:
# the installed header, library and pkg-config file are all it needs. Under a
# prefix of its own: pkg-config's flags cannot carry a blank.
dev_prefix="$work/dev-prefix"
"$cmake" --install "$build" --prefix "$dev_prefix" >>"$work/install.log" 2>&1
cat >"$work/other_game.c" <<'EOF_C'
#include <brakkal2/exp.h>
#include <stdio.h>
#include <string.h>

int summary = 1;
int texts = 2;

int main(int argc, char** argv) {
    char root[4096];
    if (argc != 2) return 2;
    snprintf(root, sizeof root, "%s/exp/", argv[1]);
    expSetStoreRoot(root);
    if (!expCreateProfile("p", "Player", "english") || expInit("Other", "Game") != 1) return 1;
    if (!expAddAchievement(3, 20, 0)) return 1;
    expUnlock(3);
    if (!expIsUnlocked(3) || strcmp(expPlayerName(), "Player") != 0) return 1;
    return summary == 1 && texts == 2 ? 0 : 1;
}
EOF_C
pc_file=$(find "$dev_prefix" -name brakkal2-store.pc | head -n 1)
check "the store's pkg-config file is installed" test -f "$pc_file"
check "its header is installed as <brakkal2/exp.h>" test -f "$dev_prefix/include/brakkal2/exp.h"
PKG_CONFIG_PATH=$(dirname "$pc_file")
export PKG_CONFIG_PATH
# shellcheck disable=SC2046,SC2086 # pkg-config gives words to split
cc -std=c99 -Wall -Wextra -Werror $c_flags -o "$work/other_game" "$work/other_game.c" \
    $(pkg-config --cflags --libs --static brakkal2-store) >"$work/cc.log" 2>&1
cc_status=$?
check "a C game compiles and links against the installed store" test "$cc_status" -eq 0
[ "$cc_status" -eq 0 ] || cat "$work/cc.log"
mkdir -p "$work/other_card"
ASAN_OPTIONS=detect_leaks=0 "$work/other_game" "$work/other_card"
check "it unlocks an achievement on a card of its own" test $? -eq 0
check "the store wrote the game's records there" test -s "$work/other_card/exp/p/other_game/exp.dat"

if [ "$failures" -ne 0 ]; then
    echo "game log:"
    cat "$work/game.log" "$work/lonely.log"
    exit 1
fi
echo "install: all checks passed"
