#!/bin/bash
# The desktop program as a player meets it on the command line: started from
# a folder of their own with relative paths, over a recording they care
# about, stopped by each of the usual signals, given options without their
# values, without a home, and with bytes a terminal would obey.
#
#   command_line_test.sh BRAKKAL2_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d /tmp/brakkal2-cli-XXXXXX)
game_pid=""
trap '[ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

short_replay="$source_dir/tests/replays/short-german.replay"
short_expected=$(cat "$source_dir/tests/replays/short-german.expected")
long_replay="$source_dir/tests/replays/level3-power.replay"

# The game as a player unpacks it: the program in a folder with its data,
# which it moves into and where it keeps its score table. Any path taken
# from the wrong folder lands there or is not found.
game_dir="$work/game"
mkdir -p "$game_dir"
cp "$binary" "$game_dir/brakkal2"
ln -s "$source_dir/data" "$game_dir/data"
ln -s "$source_dir/lang" "$game_dir/lang"
binary="$game_dir/brakkal2"
records="$game_dir/records.dat"

# A player's surroundings: a folder they work in, a home, a card and a
# temporary directory of their own.
new_player() {  # new_player NAME: sets $here
    here="$work/$1"
    mkdir -p "$here/runs" "$here/home" "$here/tmp" "$here/runs/card"
    set_player_env
}
player_env=()
set_player_env() {
    player_env=(-C "$here/runs" -u XDG_DATA_HOME -u XDG_CONFIG_HOME --default-signal=INT --default-signal=QUIT
        HOME="$here/home" TMPDIR="$here/tmp" BRAKKAL2_CARD=card USER=player LANG=C
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0)
}
game() {  # game ARGS...: in $here/runs, the card named relative to it
    env "${player_env[@]}" "$binary" "$@"
}
start_game() {  # start_game OUTPUT ARGS...: the same in the background, sets $game_pid
    local output=$1
    shift
    # env itself runs in the background and becomes the game, so that a
    # signal sent to $game_pid reaches it.
    env "${player_env[@]}" "$binary" "$@" >"$output" 2>&1 &
    game_pid=$!
}
nothing_in() { test -z "$(ls -A "$1")"; }
# Waits until the game has made FILE (it has started and logged in).
wait_for() {  # wait_for FILE
    for _ in $(seq 600); do
        [ -e "$1" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
finish() {  # finish: waits for the game, sets $status
    wait "$game_pid"
    status=$?
    game_pid=""
}

# --- Relative paths are the player's ---------------------------------------
new_player relative
cp "$short_replay" "$here/runs/mine.replay"
got=$(game --replay mine.replay --fast 2>"$here/replay.log" | tail -n 1)
check "a relative --replay is read from the start folder" test "$got" = "$short_expected"

start_game "$here/record.log" --record new.replay
wait_for "$here/runs/card/exp/activeexp"
check "a relative BRAKKAL2_CARD is the start folder's card" test -s "$here/runs/card/exp/activeexp"
# The recording takes the file's place at the first frame.
for _ in $(seq 300); do [ -s "$here/runs/new.replay" ] && break; sleep 0.1; done
check "the recording is in place while the game still runs" test -s "$here/runs/new.replay"
kill -TERM "$game_pid"
finish
check "a recorded session ended by TERM exits 0 (status $status)" test "$status" -eq 0
check "a relative --record is written in the start folder" test -s "$here/runs/new.replay"
check "and nowhere near the game's data" test ! -e "$game_dir/new.replay"
check "no temporary file stays beside it" test -z "$(find "$here/runs" -maxdepth 1 -name '.new.replay.*')"
got=$(game --replay new.replay --fast 2>>"$here/replay.log" | tail -n 1)
check "the recording plays to its recorded end ($got)" grep -q '^frames [0-9]' <<<"$got"

# --- A start that fails keeps the player's recording --------------------------
new_player failed_start
cp "$long_replay" "$here/runs/best.replay"
env -C "$here/runs" HOME="$here/home" BRAKKAL2_CARD=card SDL_VIDEODRIVER=x11 DISPLAY=:4095 \
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$binary" --record best.replay >"$here/out.log" 2>&1
status=$?
check "a desktop without a display exits 1 (status $status)" test "$status" -eq 1
check "and says why, in SDL's words" grep -q "^brakkal2: cannot .*: ." "$here/out.log"
check "the existing recording is left as it was" cmp -s "$long_replay" "$here/runs/best.replay"
check "and nothing else is left beside it" test "$(ls -A "$here/runs")" = "$(printf 'best.replay\ncard')"

# --- A desktop without sound or font plays on, and says so -------------------
new_player no_sound
got=$(env "${player_env[@]}" SDL_AUDIODRIVER=no-such-driver "$binary" --replay "$short_replay" --fast \
    2>"$here/err.log" | tail -n 1)
check "without sound the replay still plays to its end" test "$got" = "$short_expected"
check "and the game says there is no sound" grep -q "^brakkal2: no sound: " "$here/err.log"
# A game folder whose data lacks the font.
fontless="$work/fontless"
mkdir -p "$fontless/data"
cp "$binary" "$fontless/brakkal2"
ln -s "$source_dir/lang" "$fontless/lang"
for file in "$source_dir"/data/*; do
    [ "$(basename "$file")" = gemfont.ttf ] || ln -s "$file" "$fontless/data/"
done
env "${player_env[@]}" "$fontless/brakkal2" --replay "$short_replay" --fast >"$here/out.log" 2>"$here/err.log"
status=$?
check "without its font the game plays to its end (status $status)" \
    test "$status" -eq 0 -a "$(grep -c '^frames 549 ' "$here/out.log")" -eq 1
check "and says the font is missing" grep -q "^brakkal2: no text: .*gemfont.ttf" "$here/err.log"

# --- Every signal ends a replay and a session the same tidy way ---------------
for signal in HUP INT QUIT TERM; do
    new_player "replay_$signal"
    start_game "$here/out.log" --replay "$long_replay"
    for _ in $(seq 600); do compgen -G "$here/tmp/brakkal2-replay-*/card/exp" >/dev/null && break; sleep 0.1; done
    sleep 1
    kill -"$signal" "$game_pid"
    finish
    check "$signal stops a replay with status 3 (status $status)" test "$status" -eq 3
    check "$signal: the outcome line says where it stopped" \
        grep -Eq '^stopped at frame [0-9]+ of 18647 score' "$here/out.log"
    check "$signal: the replay's private copy is removed" nothing_in "$here/tmp"

    new_player "session_$signal"
    rm -f "$records"
    start_game "$here/out.log" --record session.replay
    wait_for "$here/runs/card/exp/activeexp"
    sleep 1
    kill -"$signal" "$game_pid"
    finish
    check "$signal ends a recorded session with status 0 (status $status)" test "$status" -eq 0
    check "$signal: the score table is saved" test "$(stat -c %s "$records" 2>/dev/null)" = 140
    got=$(game --replay session.replay --fast 2>/dev/null | tail -n 1)
    check "$signal: the recording is finished and plays to its end" grep -q '^frames [0-9]' <<<"$got"
done

# --- An option without its value, or with one that cannot be used -------------
new_player options
while IFS='|' read -r args option; do
    read -ra words <<<"$args"
    game "${words[@]}" >"$here/out.log" 2>"$here/err.log"
    status=$?
    check "'$args' is refused with status 2 (status $status)" test "$status" -eq 2
    check "'$args': one line naming $option" \
        test "$(wc -l <"$here/err.log")" -eq 1 -a "$(grep -c -- "$option" "$here/err.log")" -eq 1
done <<'EOF_CASES'
--record|--record
--replay|--replay
--fast --scale|--scale
--scale 0|--scale
--scale 3x|--scale
--scale 9|--scale
EOF_CASES
game --record "" >/dev/null 2>"$here/err.log"
check "an empty file name is refused (status $?)" grep -q -- "--record" "$here/err.log"
check "a refused command line starts nothing" nothing_in "$here/runs/card"
game --help --no-such-option >"$here/out.log" 2>&1
check "other arguments stay ignored, and --help says so (status $?)" grep -q "Other arguments are ignored" "$here/out.log"

# --- No HOME: a private folder of the game's own ----------------------------
new_player no_home
# Another user got there first with the name the game once used.
mkdir -m 777 "$here/tmp/brakkal2-$(id -u)"
env -C "$here/runs" -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u BRAKKAL2_CARD TMPDIR="$here/tmp" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$binary" >"$here/out.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do compgen -G "$here/tmp/brakkal2-??????/card/exp/activeexp" >/dev/null && break; sleep 0.1; done
sleep 0.5
kill -TERM "$game_pid"
finish
private=$(compgen -G "$here/tmp/brakkal2-??????" | grep -v "brakkal2-$(id -u)$" | head -n 1)
check "without HOME the game ends cleanly (status $status)" test "$status" -eq 0
check "it keeps its card in a folder it made" test -n "$private" -a -s "$private/card/exp/activeexp"
check "which only the player may enter" test "$(stat -c %a "$private" 2>/dev/null)" = 700
check "and says where" grep -qF "$private" "$here/out.log"
check "the folder another user made is left alone" nothing_in "$here/tmp/brakkal2-$(id -u)"

# --- Bytes a terminal would obey are shown, not sent --------------------------
new_player hostile
mkdir -p "$here/home/.config/brakkal2"
printf 'key \033]0;owned\007 a\nkey \302\233c b\n' >"$here/home/.config/brakkal2/controls"
game --replay "$(printf 'no\033[2Jsuch.replay')" >"$here/out.log" 2>"$here/err.log"
check "a missing replay with an escape in its name fails (status $?)" grep -q 'no\\x1B\[2Jsuch.replay' "$here/err.log"
game --replay "$short_replay" --fast >"$here/out.log" 2>"$here/err.log"
check "a key name's escape sequence is shown as \\x1B" grep -q 'unknown key "\\x1B\]0;owned\\x07"' "$here/err.log"
check "and a UTF-8 C1 control as its bytes" grep -q 'unknown key "\\xC2\\x9Bc"' "$here/err.log"
check "no control byte reaches the terminal" test "$(tr -d '\n' <"$here/err.log" | tr -d '[:print:]' | wc -c)" -eq 0
printf '\357\273\277key j a\n' >"$here/home/.config/brakkal2/controls"
game --replay "$short_replay" --fast >"$here/out.log" 2>"$here/err.log"
check "a controls file that starts with a byte-order mark is used" test ! -s "$here/err.log"

if [ "$failures" -ne 0 ]; then
    echo "command line: $failures checks failed"
    exit 1
fi
echo "command line: all checks passed"
