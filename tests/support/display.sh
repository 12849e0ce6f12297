# The shell tests' display and the game's window on it: `start_display WxH`
# starts an Xvfb of that size on a free number (its file in "$work"), waits
# until it answers and sets DISPLAY and `xvfb_pid`; `stop_display` ends it;
# `open_window` starts the game until its window comes.
# shellcheck shell=bash disable=SC2154 # `work` is the caller's folder
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    # A loaded machine can take its time to start the server.
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    for _ in $(seq 600); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

stop_display() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

# open_window DIR COMMAND...: starts the game in DIR, its output in
# "$work/game.log", until its window "Brakkal 2" comes; a display that is
# still settling gets three tries. Sets `window` ("" when none came),
# `game_pid` (empty once the game has ended) and `game_status` (how it
# ended, or "still running").
open_window() {
    local dir=$1
    shift
    window=""
    for _ in 1 2 3; do
        (cd "$dir" && exec "$@") >"$work/game.log" 2>&1 &
        game_pid=$!
        game_status="still running"
        for _ in $(seq 600); do
            window=$(xdotool search --name '^Brakkal 2$' 2>/dev/null | head -n 1)
            [ -n "$window" ] && return 0
            kill -0 "$game_pid" 2>/dev/null || break
            sleep 0.1
        done
        # Running without a window: the caller tells.
        kill -0 "$game_pid" 2>/dev/null && return 0
        wait "$game_pid"
        game_status="ended with status $?"
        game_pid=""
        echo "the game found no display ($game_status), trying again; it said:"
        cat "$work/game.log"
        sleep 1
    done
}
