#!/bin/bash
# A recorded session of the real program ended by HUP, INT or TERM at a
# random moment from its first frame: the file the player named is in place,
# plays to its recorded end without a warning, and no hidden temporary stays
# beside it. The signal comes as timeout(1) sends it, to the game and at
# once to its process group, so the game meets it twice; every other run
# uses timeout itself, counting from the program's start.
#
#   recording_signals_test.sh BRAKKAL2_BINARY SOURCE_DIR [RUNS [SEED]]
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
runs=${3:-12}
seed=${4:-$(date +%s)}
work=$(mktemp -d /tmp/brakkal2-signals-XXXXXX)
game_pid=""
trap '[ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

echo "seed $seed (run again with: $0 $1 $2 $runs $seed)"
RANDOM=$seed
signals=(TERM INT HUP)

# The game in a folder of its own, with its data, as a player unpacks it.
mkdir -p "$work/game"
ln -s "$source_dir/data" "$work/game/data"
ln -s "$source_dir/lang" "$work/game/lang"
cp "$binary" "$work/game/brakkal2"

# The surroundings of one run: a folder with a home and a card of its own;
# INT and QUIT as a terminal leaves them, not as a background job has them.
player_env=()
new_run() {  # new_run DIR
    mkdir -p "$1/home" "$1/card"
    player_env=(-C "$1" -u XDG_DATA_HOME -u XDG_CONFIG_HOME --default-signal=INT --default-signal=QUIT
        HOME="$1/home" BRAKKAL2_CARD=card USER=player LANG=C
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0)
}
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# Sends the signal as timeout(1) does, twice at once, `delay` milliseconds
# after the recording took its place (the first frame).
signal_after_first_frame() {  # signal_after_first_frame DIR SIGNAL DELAY_MS
    env "${player_env[@]}" "$work/game/brakkal2" --record new.replay >"$1/game.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 1500); do
        [ -e "$1/new.replay" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.02
    done
    sleep "$(seconds "$3")"
    kill -s "$2" "$game_pid" 2>/dev/null
    kill -s "$2" "$game_pid" 2>/dev/null
    wait "$game_pid"
    status=$?
    game_pid=""
}

# timeout(1) itself, as a player would use it: its time counts from the
# program's start.
timeout_from_start() {  # timeout_from_start DIR SIGNAL DELAY_MS
    timeout --preserve-status -s "$2" "$(seconds "$3")" \
        env "${player_env[@]}" "$work/game/brakkal2" --record new.replay >"$1/game.log" 2>&1
    status=$?
}

for run in $(seq "$runs"); do
    dir="$work/run$run"
    new_run "$dir"
    signal=${signals[RANDOM % 3]}
    if [ $((run % 2)) -eq 1 ]; then
        delay=$((RANDOM % 2500))
        what="run $run, $signal twice at once $delay ms after the first frame"
        signal_after_first_frame "$dir" "$signal" "$delay"
    else
        delay=$((1500 + RANDOM % 2500))
        what="run $run, $signal from timeout $delay ms after the start"
        timeout_from_start "$dir" "$signal" "$delay"
    fi
    check "$what: the game ends with status 0 (status $status)" test "$status" -eq 0
    check "$what: the recording is in place" test -s "$dir/new.replay"
    check "$what: no hidden temporary stays" test -z "$(find "$dir" -maxdepth 1 -name '.new.replay.*')"
    env "${player_env[@]}" "$work/game/brakkal2" --replay new.replay --fast >"$dir/replay.log" 2>"$dir/replay.err"
    check "$what: it plays to its recorded end (status $?, $(tail -n 1 "$dir/replay.log"))" \
        grep -q '^frames [0-9]' "$dir/replay.log"
    check "$what: without a warning" test ! -s "$dir/replay.err"
    if [ "$failures" -ne 0 ]; then
        echo "the game said:"
        cat "$dir/game.log" "$dir/replay.err"
        break
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "recording signals: $failures checks failed"
    exit 1
fi
echo "recording signals: all checks passed"
