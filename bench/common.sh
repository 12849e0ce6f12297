# shellcheck shell=sh disable=SC2034
# Shared by run.sh and instructions.sh: builds the benchmark in Release
# (-O2, no sanitizers) in its own build directory.
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BRAKKAL2_BENCH_BUILD:-$root/build-bench}
bench="$build/bench/brakkal2_bench"

# Configured every time, so that an older configuration (CMake's Release is
# -O3) cannot slip in.
build_bench() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DBRAKKAL2_BENCH=ON -DBRAKKAL2_TESTS=OFF -DBRAKKAL2_SANITIZE=OFF >/dev/null
    cmake --build "$build" --target brakkal2_bench -j2 >/dev/null
}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
