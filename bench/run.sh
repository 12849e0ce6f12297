#!/bin/sh
# Wall-clock figures on this machine:
#   - every scene's frame with all levers, without each, and without any
#     (Google Benchmark; "CPU" is the frame thread's own processor time,
#     which a busy machine disturbs far less than the wall clock);
#   - the store's start-up and unlock on a card in a temporary directory;
#   - start-up to the first frame, first and later start, each a fresh
#     process on the real clock, on a card on disk and on one in memory;
#   - the peak resident size of a play session, in the benchmark and in the
#     game itself replaying a recorded session;
#   - with "pacing" only (some 16 minutes): the committed replays at their
#     real pace on a slow card and on one at full speed, each frame's own
#     work by kind of frame (bench/pacing.cpp).
#
#   bench/run.sh                 everything but pacing
#   bench/run.sh frames|store|startup|memory|pacing   one part
# BENCH_ARGS adds Google Benchmark flags, e.g. BENCH_ARGS=--benchmark_filter=play
set -eu
. "$(cd "$(dirname "$0")" && pwd)/common.sh"
parts=${*:-frames store startup memory}
build_bench
game="$build/brakkal2"
cmake --build "$build" --target brakkal2 -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -m), $(nproc) processors ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), load average $(cut -d' ' -f1-3 /proc/loadavg)"

for part in $parts; do
case $part in
frames)
    echo
    echo "== Frames: median of 3 runs (Google Benchmark)"
    # shellcheck disable=SC2086
    "$bench" --benchmark_filter='^frame/' --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
        --benchmark_display_aggregates_only=true --benchmark_min_time=0.2 ${BENCH_ARGS:-} 2>/dev/null >"$work/frames"
    grep -E '^Benchmark' "$work/frames"
    grep -E '_median' "$work/frames" | sed 's/_median/       /' | sort -s -k1,1
    ;;
store)
    echo
    echo "== Store on a card on disk: every write flushed (Google Benchmark, wall clock)"
    # shellcheck disable=SC2086
    TMPDIR="$work" "$bench" --benchmark_filter='^store/' ${BENCH_ARGS:-} 2>/dev/null | grep -E '^Benchmark|^store/'
    ;;
startup)
    echo
    echo "== Start-up to the first frame: fresh processes, real clock"
    for where in disk memory; do
        if [ "$where" = disk ]; then base="$work"; else base=/dev/shm; fi
        if [ ! -d "$base" ] || [ ! -w "$base" ]; then continue; fi
        echo "-- card on $where ($base)"
        for _ in 1 2 3; do
            card=$(mktemp -d -p "$base")
            for _ in first later later; do
                BRAKKAL2_CARD="$card" BENCH_LAUNCH_MS=$(date +%s%3N) "$bench" --startup
            done
            rm -rf "$card"
        done
    done
    ;;
memory)
    echo
    echo "== Memory of a play session"
    card=$(mktemp -d -p "$work")
    BRAKKAL2_CARD="$card" "$bench" --session "${SESSION_FRAMES:-6000}"
    BRAKKAL2_CARD="$card" BENCH_RECORD="$work/session.replay" "$bench" --session "${SESSION_FRAMES:-6000}" >/dev/null
    if ! BRAKKAL2_CARD="$card" /usr/bin/time -v "$game" --replay "$work/session.replay" --fast \
        >"$work/replay.out" 2>"$work/time.out"; then
        cat "$work/replay.out" "$work/time.out" >&2
        exit 1
    fi
    printf 'the game replaying a recorded session (%s): peak resident size %s kB\n' \
        "$(grep -o 'frames [0-9]*' "$work/replay.out")" \
        "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.out")"
    ;;
pacing)
    cmake --build "$build" --target brakkal2_pacing brakkal2_pacing_inline -j2 >/dev/null
    replays="$root/tests/replays/level3-power.replay $root/tests/replays/short-german.replay"
    for run in "slow card, writer thread:brakkal2_pacing:" "card at full speed, writer thread:brakkal2_pacing:--fast-card" \
        "slow card, every write in the frame (as before the writer):brakkal2_pacing_inline:"; do
        echo
        echo "== Frame pacing, ${run%%:*}: a frame's own work, start to flip"
        program=${run#*:}
        flag=${program#*:}
        program=${program%%:*}
        for replay in $replays; do
            echo "-- $(basename "$replay")"
            # shellcheck disable=SC2086
            TMPDIR="$work" "$build/bench/$program" $flag "$replay" 2>/dev/null
        done
    done
    ;;
*)
    echo "unknown part $part: frames, store, startup, memory or pacing" >&2
    exit 2
    ;;
esac
done
