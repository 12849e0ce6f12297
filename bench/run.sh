#!/bin/sh
# Wall-clock figures: Google Benchmark over every scene's frame and the
# store's start-up and unlock; the start-up to the first frame, first and
# later start, each as a fresh process; the peak resident size of a session.
#
#   bench/run.sh                        everything
#   bench/run.sh --benchmark_filter=frame   Google Benchmark flags pass through
set -eu
. "$(cd "$(dirname "$0")" && pwd)/common.sh"
build_bench

echo "== Frames and store (Google Benchmark)"
"$bench" --benchmark_min_time=0.3 "$@"

echo
echo "== Start-up to the first frame (fresh process each, real clock)"
card=$(mktemp -d)
trap 'rm -rf "$card"' EXIT
for round in 1 2 3; do
    rm -rf "$card"/*
    for start in first later; do
        BRAKKAL2_CARD="$card" BENCH_LAUNCH_MS=$(date +%s%3N) "$bench" --startup
    done
done

echo
echo "== Memory of a play session"
/usr/bin/time -v "$bench" --session "${SESSION_FRAMES:-6000}" 2>"$card.time"
grep 'Maximum resident' "$card.time" | sed 's/^[[:space:]]*/\/usr\/bin\/time: /'
rm -f "$card.time"
