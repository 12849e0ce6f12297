#!/bin/sh
# Instructions per frame of every scene, counted by callgrind: repeatable on
# a busy machine, and comparable with the handheld's budget of 3.2 million
# instructions a frame (an ARM9 at 200 MHz, 16 ms). Each scene is counted
# with no lever at all, "before" (without the levers named in BEFORE_OFF,
# the latest round of them) and "after" (every lever), with the bytes each
# frame writes into the game's picture. The scene "replay" is the average
# frame of the committed replay tests/replays/level3-power.replay, played
# through the real main loop, its presentation left out.
#
#   bench/instructions.sh                 every scene and the replay
#   bench/instructions.sh play menu       some scenes
#   EACH=1 bench/instructions.sh          also each lever left out alone
#   ANNOTATE=1 bench/instructions.sh play the functions that cost most
#   FRAMES=50                             frames counted a scene (default 30)
#
# The callgrind files stay in build-bench/callgrind/ for callgrind_annotate.
set -eu
. "$(cd "$(dirname "$0")" && pwd)/common.sh"
frames=${FRAMES:-30}
before_off=${BEFORE_OFF:-field-layer,skip-clear,digit-strip,row-copy}
replay="$root/tests/replays/level3-power.replay"
build_bench
out="$build/callgrind"
mkdir -p "$out"
scenes=${*:-"$("$bench" --scenes | cut -f1) replay"}
budget=3200000

# count SCENE LEVERS_OFF: instructions and bytes written a frame, separated
# by a space; the callgrind file and the probe's output are kept.
count() {
    name=$1
    [ -z "$2" ] || name="$1-without-$(echo "$2" | tr ',' '+')"
    file="$out/$name.out"
    rm -f "$file" "$file"-*
    if [ "$1" = replay ]; then
        set -- "$1" "$2" --replay "$replay"
        # The presentation of each frame is measured apart (the window scenes).
        skip="--toggle-collect=platformPresentFrame*"
    else
        set -- "$1" "$2" --frames "$1" "$frames"
        skip=""
    fi
    # Threads apart: the mixer's thread does not belong to the frame.
    # shellcheck disable=SC2086
    if ! BENCH_LEVERS_OFF="$2" valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
        --toggle-collect=benchMeasuredFrame $skip --callgrind-out-file="$file" \
        "$bench" "$3" "$4" ${5:-} >"$file.stdout" 2>"$file.log"; then
        echo "failed: see $file.log" >&2
        echo "0 0"
        return
    fi
    n=$frames
    [ "$1" != replay ] || n=$(sed -n 's/^replay: \([0-9]*\) frames.*/\1/p' "$file.stdout")
    bytes=$(sed -n 's/.* \([0-9]*\) bytes written a frame.*/\1/p' "$file.stdout")
    main=$(ls "$file"-01 2>/dev/null || echo "$file")
    total=$(awk '/^(summary|totals):/ { print $2; exit }' "$main")
    # The byte counters' own instructions are not the frame's.
    counters=$(callgrind_annotate --threshold=100 "$main" 2>/dev/null |
        awk '/:__wrap_/ { gsub(",", "", $1); sum += $1 } END { print sum + 0 }')
    printf '%s %s\n' "$(awk -v t="$total" -v c="$counters" -v n="$n" 'BEGIN { printf "%d", (t - c) / n }')" "${bytes:-0}"
    [ -z "${ANNOTATE:-}" ] || [ -n "$2" ] || callgrind_annotate "$main" 2>/dev/null |
        sed -n '/file:function/,$p' | sed -n '3,22p' >"$file.top"
}

share() { awk -v i="$1" -v b="$budget" 'BEGIN { printf "%.1f%%", i / b * 100 }'; }

levers=$("$bench" --levers | cut -f1)
printf '%-20s %11s %11s %11s %8s %13s %12s\n' scene "no levers" "before" "after" "of 3.2M" "bytes before" "bytes after"
for scene in $scenes; do
    none=$(count "$scene" all)
    before=$(count "$scene" "$before_off")
    after=$(count "$scene" "")
    printf '%-20s %11d %11d %11d %8s %13d %12d\n' "$scene" "${none% *}" "${before% *}" "${after% *}" \
        "$(share "${after% *}")" "${before#* }" "${after#* }"
    if [ "$scene" = replay ]; then
        for variant in all "$(echo "$before_off" | tr ',' '+')" ""; do
            head -n 1 "$out/replay${variant:+-without-$variant}.out.stdout" | sed 's/^/  /'
        done
    fi
    if [ -n "${EACH:-}" ]; then
        for lever in $levers; do
            n=$(count "$scene" "$lever")
            printf '  without %-18s %34d %8s %13s %12d\n' "$lever" "${n% *}" "$(share "${n% *}")" "" "${n#* }"
        done
    fi
    if [ -n "${ANNOTATE:-}" ]; then
        echo "  where the instructions of a frame of $scene go:"
        sed 's/^/    /' "$out/$scene.out.top"
    fi
done
