#!/bin/sh
# Instructions per frame of every scene, counted by callgrind: repeatable on
# a busy machine, and comparable with the handheld's budget of 3.2 million
# instructions a frame (an ARM9 at 200 MHz, 16 ms). Each scene is counted
# with every lever ("after") and with none ("before").
#
#   bench/instructions.sh                 every scene
#   bench/instructions.sh play menu       some scenes
#   EACH=1 bench/instructions.sh          also each lever left out alone
#   ANNOTATE=1 bench/instructions.sh play the functions that cost most
#   FRAMES=50                             frames counted a scene (default 30)
#
# The callgrind files stay in build-bench/callgrind/ for callgrind_annotate.
set -eu
. "$(cd "$(dirname "$0")" && pwd)/common.sh"
frames=${FRAMES:-30}
build_bench
out="$build/callgrind"
mkdir -p "$out"
scenes=${*:-$("$bench" --scenes | cut -f1)}
budget=3200000

# count SCENE LEVERS_OFF: instructions a frame, callgrind file kept.
count() {
    file="$out/$1${2:+-without-$2}.out"
    rm -f "$file" "$file"-*
    # Threads apart: the mixer's thread does not belong to the frame.
    if ! BENCH_LEVERS_OFF="$2" valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
        --toggle-collect=benchMeasuredFrame --callgrind-out-file="$file" \
        "$bench" --frames "$1" "$frames" >/dev/null 2>"$file.log"; then
        echo "failed: see $file.log" >&2
        echo 0
        return
    fi
    main=$(ls "$file"-01 2>/dev/null || echo "$file")
    awk -v n="$frames" '/^(summary|totals):/ { printf "%d\n", $2 / n; exit }' "$main"
    [ -z "${ANNOTATE:-}" ] || [ -n "$2" ] || callgrind_annotate "$main" 2>/dev/null |
        sed -n '/file:function/,$p' | sed -n '3,22p' >"$file.top"
}

share() { awk -v i="$1" -v b="$budget" 'BEGIN { printf "%.1f%%", i / b * 100 }'; }

levers=$("$bench" --levers | cut -f1)
printf '%-20s %12s %7s   %12s %7s\n' scene "before" "of 3.2M" "after" "of 3.2M"
for scene in $scenes; do
    before=$(count "$scene" all)
    after=$(count "$scene" "")
    printf '%-20s %12d %7s   %12d %7s\n' "$scene" "$before" "$(share "$before")" "$after" "$(share "$after")"
    if [ -n "${EACH:-}" ]; then
        for lever in $levers; do
            n=$(count "$scene" "$lever")
            printf '  without %-14s %23d %7s\n' "$lever" "$n" "$(share "$n")"
        done
    fi
    if [ -n "${ANNOTATE:-}" ]; then
        echo "  where the instructions of a frame of $scene go (x$frames frames):"
        sed 's/^/    /' "$out/$scene.out.top"
    fi
done
