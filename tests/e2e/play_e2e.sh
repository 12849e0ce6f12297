#!/bin/bash
# Plays the real game in a real X window with real key presses, as a player
# would, and checks what a player and the other programs on the card see.
#
#   play_e2e.sh BRAKKAL2_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d /tmp/brakkal2-e2e-XXXXXX)
shots="$work/shots"
mkdir -p "$shots" "$work/game" "$work/card"
xvfb_pid=""
game_pid=""

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ "${failures:-0}" -eq 0 ]; then rm -rf "$work"; else echo "kept for inspection: $work"; fi
}
trap cleanup EXIT

# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
# shellcheck source=../support/display.sh
. "$(dirname "$0")/../support/display.sh"

# The game's directory: its files, and a score table that any score enters.
ln -s "$source_dir/data" "$work/game/data"
ln -s "$source_dir/lang" "$work/game/lang"
printf '\0\0\0\0Nobody\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$work/row"
for _ in 1 2 3 4 5; do cat "$work/row"; done >"$work/game/records.dat"
old_records=$(od -An -tx1 "$work/game/records.dat")

# A display of our own.
start_display 640x480

# The X11 driver only: when the display refuses the game, SDL would fall back
# to a text-mode driver and no window would ever come.
open_window "$work/game" env BRAKKAL2_CARD="$work/card" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 USER=tester LANG=C "$binary" --record "$work/session.replay"
if [ -z "$window" ]; then
    echo "FAILED: no game window (display $DISPLAY, Xvfb $(kill -0 "$xvfb_pid" 2>/dev/null && echo up || echo gone), game $game_status); the game said:"
    cat "$work/game.log"
    failures=1
    exit 1
fi
xdotool windowmove "$window" 0 0 windowfocus --sync "$window" 2>/dev/null
sleep 1

shot() { import -window root -crop 320x240+0+0 +repage "$shots/$1.png"; }
# Share of the pixels of a region whose colour is within 25% of a colour.
share() {  # share SHOT WxH+X+Y COLOUR
    convert "$shots/$1.png" -crop "$2" +repage -fuzz 25% -fill white -opaque "$3" \
        -fill black +opaque white -format '%[fx:mean]' info:
}
lit() {  # lit SHOT WxH+X+Y: share of pixels that are not black
    convert "$shots/$1.png" -crop "$2" +repage -threshold 8% -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
tap() { hold "$1" 0.15; sleep 0.15; }

# Splash: the title and the prompt in white, once the window shows.
for _ in $(seq 50); do
    shot splash
    above "$(share splash 200x40+100+88 white)" 0.02 && break
    sleep 0.2
done
check "splash shows its text" above "$(share splash 200x40+100+88 white)" 0.02
tap space
sleep 0.5
shot menu
check "menu shows the background and rocks" above "$(lit menu 320x240+0+0)" 0.3
check "menu shows the score table" above "$(share menu 150x75+160+50 white)" 0.01
check "menu highlights the first item in red" above "$(share menu 120x12+58+128 red)" 0.01

# A game: walk, jump, pause and resume, then abandon it with Select.
tap space
sleep 0.5
shot play
hold Right 0.6
hold space 0.3
shot walking
check "play shows the field" above "$(lit play 320x240+0+0)" 0.3
check "the status line is drawn" above "$(share play 200x12+18+2 white)" 0.02
hold Return 0.2
sleep 0.3
shot pause
check "pause shows its red text" above "$(share pause 160x60+95+105 red)" 0.005
hold Return 0.2
sleep 0.3
hold Return 0.2
sleep 0.3
hold Escape 0.2
sleep 0.5
shot abandoned
check "Select leaves the game for the menu" above "$(share abandoned 150x75+160+50 white)" 0.01
check "an abandoned game enters no score" test "$(od -An -tx1 "$work/game/records.dat")" = "$old_records"

# A game lost to the rocks: stand still until the last life is gone.
tap space
for _ in $(seq 600); do
    [ "$(od -An -tx1 "$work/game/records.dat")" != "$old_records" ] && break
    sleep 0.5
done
sleep 0.5
shot lost
check "the lost game's score enters the table at once" test "$(od -An -tx1 "$work/game/records.dat")" != "$old_records"
check "records.dat keeps its 140 bytes" test "$(stat -c %s "$work/game/records.dat")" -eq 140
check "the new row is named after the player" grep -q tester "$work/game/records.dat"
check "the menu shows the new row in yellow" above "$(share lost 150x75+160+50 yellow)" 0.005

# Leave through the menu's last item: Up from the first goes round to it.
tap Up
tap space
status=124
for _ in $(seq 100); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
        wait "$game_pid"
        status=$?
        break
    fi
    sleep 0.1
done
game_pid=""
check "the game ends with status 0" test "$status" -eq 0
check "the session's recording is in place" test -s "$work/session.replay"
check "and no hidden temporary stays beside it" test -z "$(find "$work" -maxdepth 1 -name '.session.replay.*')"
replayed=$(env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$binary" --replay "$work/session.replay" --fast 2>"$work/replay.err" | tail -n 1)
check "it plays to the menu's exit it recorded ($replayed)" grep -q '^frames [0-9]' <<<"$replayed"

# What the other programs on the card see.
game_dir="$work/card/exp/tester/quenlorix_brakkal2"
summary_start() { od -An -tu4 -j16 -N4 "$game_dir/exp.summary" | tr -d ' '; }
check "the store counted one start" test "$(summary_start)" = 1
# One record of 16 bytes for each row of the achievements table.
achievements=$(grep -c "^    {ACHIEVEMENT_" "$source_dir/game/achievements.h")
check "the store holds the game's achievements" test "$(stat -c %s "$game_dir/exp.dat")" -eq $((achievements * 16))
check "the change marker exists" test -f "$work/card/exp/tester/update"
# Unlocks: the summary's count agrees with the unlocked records of exp.dat.
unlocked_records() { od -An -v -tu4 -w16 "$game_dir/exp.dat" | awk '$4 == 1' | wc -l; }
summary_unlocked() { od -An -tu4 -N4 "$game_dir/exp.summary" | tr -d ' '; }
check "the summary counts the unlocked records" test "$(summary_unlocked)" = "$(unlocked_records)"

if [ "$failures" -ne 0 ]; then
    echo "game log:"
    cat "$work/game.log"
    echo "end to end: $failures checks failed"
    exit 1
fi
echo "end to end: all checks passed"
