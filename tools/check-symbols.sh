#!/bin/sh
# Checks that a program carries none of the test seams: no failing file
# layer, no scripted buttons, no test clock or desktop, no in-process
# restart. They belong to the libraries the tests link (tests/headless,
# tests/support), never to what is shipped.
#
#   check-symbols.sh PROGRAM
set -eu
program=${1:?usage: check-symbols.sh PROGRAM}
pattern='inject|clearFault|scripted|headless|test_?clock|test_?desktop|failing|fileLimitSpace|fileStartTrace|fileStopTrace|fileOperationCount|setTextKeeping|restartGame|freshGameState|freshPlayState'
symbols=$(nm -C "$program")
if [ -z "$symbols" ]; then
    echo "check-symbols: $program has no symbols to check"
    exit 1
fi
found=$(printf '%s\n' "$symbols" | grep -E -i "$pattern" | grep -v -E '__(asan|ubsan|sanitizer|lsan|interception)' || true)
if [ -n "$found" ]; then
    echo "check-symbols: $program carries test code:"
    printf '%s\n' "$found"
    exit 1
fi
echo "check-symbols: $program carries no test code"
