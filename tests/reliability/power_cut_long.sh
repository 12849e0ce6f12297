#!/bin/sh
# The long power-cut test: thousands of kills of a process that unlocks,
# defines and saves scores, with every file on the card checked after each.
#
#   tests/reliability/power_cut_long.sh [KILLS] [BUILD_DIR]
#
# KILLS defaults to 5000 (a few minutes), BUILD_DIR to build/. CI runs the
# same test with 300 kills as part of ctest.
set -eu
cd "$(dirname "$0")/../.."
kills=${1:-5000}
build=${2:-build}
cmake --build "$build" -j2 --target reliability_power_cut_test >/dev/null
BRAKKAL2_POWER_CUTS=$kills BRAKKAL2_SOURCE_DIR=$(pwd) \
    "$build/tests/reliability/reliability_power_cut_test" --gtest_filter='PowerCut.EveryFileIsAWholeVersionAfterEveryKill'
