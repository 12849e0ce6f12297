#!/bin/bash
# Plays a recorded session back through the real program, headless and flat
# out, in the surroundings of different players, and compares what it ended
# with to the stored outcome each time. A replay plays on a private copy of
# the world it was recorded in: the player's own card and score table must
# neither change its end nor be changed by it.
#
#   check_replay.sh BRAKKAL2_BINARY SOURCE_DIR REPLAY EXPECTED [SURROUNDINGS...]
#
# SURROUNDINGS (all three when none is named):
#   fresh      the login "bot", no locale, an empty card, no score table
#   elsewhere  another login and language, a card whose profile already holds
#              every achievement unlocked, a score table of its own
#   readonly   the same card, score table and home made read-only (for root,
#              whom permissions do not stop, the check that nothing changed
#              still holds)
#
# BRAKKAL2_RUNNER, when set, is the command that runs the program (an
# emulator for a cross build).
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
replay=$(realpath "$3")
expected=$(cat "$4")
shift 4
surroundings=${*:-fresh elsewhere readonly}

work=$(mktemp -d /tmp/brakkal2-replay-XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

le32() {  # the 4 little-endian bytes of a number
    # shellcheck disable=SC2059 # the format is made of the bytes' escapes
    printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"
    # shellcheck disable=SC2059
    printf "\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"
}

# A card on which Zoé has played: every achievement unlocked, her own score
# table in the game's folder.
make_played_card() {
    local game="$1/card/exp/zoe/quenlorix_brakkal2"
    mkdir -p "$game" "$1/home"
    printf 'zoe\n' >"$1/card/exp/activeexp"
    printf 'name=Zo\xe9\nlang=french\n' >"$1/card/exp/zoe/exp.cfg"
    local points=(20 40 60 20 40 10 10 10 10 10 10 10 50 25 20 30 75 50) id
    for id in $(seq 18); do
        le32 "$id"; le32 "${points[id - 1]}"; le32 0; le32 1
    done >"$game/exp.dat"
    { le32 18; le32 18; le32 500; le32 500; le32 7; } >"$game/exp.summary"
    for _ in 1 2 3 4 5; do le32 9000; printf 'Zo\xe9'; head -c 20 /dev/zero; done >"$1/records.dat"
}

# Every file, directory and link under the player's places (the private
# temporary directory aside), with the checksum of each file's bytes.
snapshot() {
    (cd "$1" && find . -path ./tmp -prune -o -printf '%p %y %m %l\n' | sort &&
        find . -path ./tmp -prune -o -type f -print0 | sort -z | xargs -0 -r md5sum)
}

play_in() {  # play_in SURROUNDINGS: prints the outcome line
    local place="$work/$1" user=bot login=bot lang=
    mkdir -p "$place/card" "$place/home" "$place/tmp"
    ln -s "$source_dir/data" "$place/data"
    ln -s "$source_dir/lang" "$place/lang"
    if [ "$1" != fresh ]; then
        make_played_card "$place"
        user=zoe login=zoe lang=fr_FR.UTF-8
    fi
    [ "$1" = readonly ] && chmod -R a-w "$place/card" "$place/home" && chmod a-w "$place"
    local before
    before=$(snapshot "$place")
    # shellcheck disable=SC2086 # the runner is a command with its words
    (cd "$place" && env -u LC_ALL -u LC_MESSAGES -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        BRAKKAL2_CARD="$place/card" HOME="$place/home" USER="$user" LOGNAME="$login" LANG="$lang" \
        TMPDIR="$place/tmp" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        ${BRAKKAL2_RUNNER:-} "$binary" --replay "$replay" --fast 2>"$work/$1.log") | tail -n 1
    if [ "$(snapshot "$place")" != "$before" ]; then
        echo "the replay changed the player's files ($1):" >&2
        diff <(echo "$before") <(snapshot "$place") >&2
        echo "changed"
    elif [ -n "$(ls -A "$place/tmp")" ]; then
        echo "the replay left its private copy in $place/tmp ($1)" >&2
        echo "left"
    fi
}

status=0
for where in $surroundings; do
    got=$(play_in "$where")
    if [ "$got" != "$expected" ]; then
        echo "replay $(basename "$replay") ended differently ($where):"
        echo "  expected: $expected"
        echo "  got:      $got"
        echo "  the game said: $(cat "$work/$where.log")"
        status=1
    else
        echo "replay $(basename "$replay") ($where): $got"
    fi
done
exit "$status"
