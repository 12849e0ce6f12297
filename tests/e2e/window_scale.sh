#!/bin/bash
# The window the game opens on desktops of several sizes, each a display of
# its own: without --scale the largest whole scale that fits in two thirds
# of the desktop, --scale wins, and Alt+Enter there and back returns to the
# same window.
#
#   window_scale.sh BRAKKAL2_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d /tmp/brakkal2-scale-XXXXXX)
xvfb_pid=""
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/card" "$work/home"
ln -s "$source_dir/data" "$work/game/data"
ln -s "$source_dir/lang" "$work/game/lang"

# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
# shellcheck source=../support/display.sh
. "$(dirname "$0")/../support/display.sh"

window_size() {  # window_size WINDOW: "WxH"
    local WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    echo "${WIDTH}x${HEIGHT}"
}

# desktop | arguments | window
while IFS='|' read -r desktop args expected; do
    start_display "$desktop"
    read -ra words <<<"$args"
    open_window "$work/game" env BRAKKAL2_CARD="$work/card" HOME="$work/home" SDL_VIDEODRIVER=x11 \
        SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$binary" "${words[@]}"
    sleep 1
    got=$(window_size "$window")
    check "on $desktop with '${args}' the window is $expected (got $got)" test "$got" = "$expected"
    if [ "$desktop" = 1920x1080 ] && [ -z "$args" ]; then
        xdotool windowfocus --sync "$window" key alt+Return 2>/dev/null
        sleep 1.5
        window=$(xdotool search --name '^Brakkal 2$' 2>/dev/null | head -n 1)
        got=$(window_size "$window")
        check "Alt+Enter fills the desktop (got $got)" test "$got" = "$desktop"
        xdotool key alt+Return 2>/dev/null
        sleep 1.5
        window=$(xdotool search --name '^Brakkal 2$' 2>/dev/null | head -n 1)
        got=$(window_size "$window")
        check "Alt+Enter twice returns to the $expected window (got $got)" test "$got" = "$expected"
    fi
    status="no game"
    if [ -n "$game_pid" ]; then
        kill -TERM "$game_pid"
        wait "$game_pid"
        status=$?
        game_pid=""
    fi
    check "the game ends cleanly on TERM (status $status)" test "$status" = 0
    [ "$status" = 0 ] || cat "$work/game.log"
    stop_display
done <<'EOF_CASES'
640x480||320x240
1280x1024||640x480
1920x1080||960x720
1920x1080|--scale 1|320x240
1366x768|-scanlines|640x480
EOF_CASES

if [ "$failures" -ne 0 ]; then
    echo "window scale: $failures checks failed"
    exit 1
fi
echo "window scale: all checks passed"
