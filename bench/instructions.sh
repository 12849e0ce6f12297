#!/bin/sh
# Instructions per frame of every scene, counted by callgrind: repeatable on
# a busy machine, and comparable with the handheld's budget of 3.2 million
# instructions a frame (an ARM9 at 200 MHz, 16 ms).
#
#   bench/instructions.sh                 every scene
#   bench/instructions.sh play menu       some scenes
#   ANNOTATE=1 bench/instructions.sh play also the functions that cost most
#   FRAMES=50                             frames counted per scene (default 30)
#
# The callgrind files stay in build-bench/callgrind/ for callgrind_annotate.
set -eu
. "$(cd "$(dirname "$0")" && pwd)/common.sh"
frames=${FRAMES:-30}
build_bench
out="$build/callgrind"
mkdir -p "$out"
scenes=${*:-$("$bench" --scenes | cut -f1)}

printf '%-12s %14s %9s\n' scene "instr/frame" "of 3.2M"
for scene in $scenes; do
    file="$out/$scene.out"
    rm -f "$file" "$file"-*
    # Threads apart: the mixer's thread is not the frame's work.
    valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
        --toggle-collect=benchMeasuredFrame --callgrind-out-file="$file" \
        "$bench" --frames "$scene" "$frames" >/dev/null 2>"$out/$scene.log" || {
        echo "$scene: failed, see $out/$scene.log"
        continue
    }
    main_thread=$(ls "$file"-01 2>/dev/null || echo "$file")
    total=$(awk '/^(summary|totals):/ {print $2; exit}' "$main_thread")
    awk -v s="$scene" -v t="$total" -v n="$frames" \
        'BEGIN { per = t / n; printf "%-12s %14d %8.1f%%\n", s, per, per / 3200000 * 100 }'
    if [ -n "${ANNOTATE:-}" ]; then
        callgrind_annotate --inclusive=no "$main_thread" 2>/dev/null | sed -n '/^Ir/,/^$/p;/file:function/,+25p' | head -40
    fi
done
