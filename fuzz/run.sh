#!/bin/sh
# Runs the fuzz targets, one after another, each for SECONDS:
#
#   fuzz/run.sh SECONDS [target...]        (no target: all of them)
#
# Builds them first with clang in build-fuzz/ (BRAKKAL2_FUZZ_BUILD to choose
# another directory). The committed seeds in fuzz/corpus/<target>/ are only
# read; inputs found on the way go to build-fuzz/corpus/<target>/, so a
# later run goes on from them. A finding (crash, sanitizer report, timeout,
# memory blow-up) is saved in build-fuzz/findings/<target>/ and makes the
# script fail; reproduce it with build-fuzz/fuzz/fuzz_<target> FILE.
set -eu
cd "$(dirname "$0")/.."

ALL_TARGETS="language_file records_file profile achievements summary default_language texts icon_header sprites sounds"

if [ $# -lt 1 ]; then
    echo "usage: fuzz/run.sh SECONDS [target...]   targets: $ALL_TARGETS" >&2
    exit 2
fi
seconds=$1
shift
targets=${*:-$ALL_TARGETS}
build=${BRAKKAL2_FUZZ_BUILD:-build-fuzz}
here=$(pwd)

executables=""
for target in $targets; do
    case " $ALL_TARGETS " in
        *" $target "*) executables="$executables fuzz_$target" ;;
        *) echo "unknown target: $target (targets: $ALL_TARGETS)" >&2; exit 2 ;;
    esac
done

# clang with its libFuzzer and sanitizer runtimes, when missing.
tools/install-deps.sh clang libclang-rt-dev

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBRAKKAL2_FUZZ=ON -DBRAKKAL2_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j"${BRAKKAL2_FUZZ_JOBS:-2}" --target $executables >/dev/null
# Absolute paths: some targets work in a directory of their own.
build=$(cd "$build" && pwd)

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Allocations beyond 256 MB fail, as they do on the handheld; whoever asks
# for one must cope with that.
export ASAN_OPTIONS="allocator_may_return_null=1:max_allocation_size_mb=256:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

failed=""
for target in $targets; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$findings/run.log"
    mkdir -p "$corpus" "$findings"
    dictionary=""
    if [ -f "fuzz/dict/$target.dict" ]; then dictionary="-dict=$here/fuzz/dict/$target.dict"; fi
    extra=""
    # SDL 1.2 loses the decoding buffer of some broken ADPCM files; that is
    # the library's, a few hundred KB once per sound at start-up, so leaks are
    # not counted for the sounds.
    if [ "$target" = sounds ]; then extra="-detect_leaks=0"; fi
    status=0
    # shellcheck disable=SC2086
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=30 -rss_limit_mb=1024 -malloc_limit_mb=512 $dictionary $extra \
        -artifact_prefix="$findings/" "$corpus" "$here/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -eq 0 ]; then
        echo "$target: ${runs:-?} executions in $seconds s, no finding"
    else
        echo "$target: FINDING after ${runs:-?} executions (exit status $status), see $log"
        failed="$failed $target"
    fi
done

if [ -n "$failed" ]; then
    echo "findings in:$failed"
    exit 1
fi
