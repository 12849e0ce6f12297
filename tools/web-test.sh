#!/bin/sh
# Builds the browser version (tools/web.sh; what is built already is kept)
# and tests it: every committed replay under Node, started from a folder of
# its own, must end on its native outcome line, checksum included; then the
# page in headless Chromium, driven by playwright-core from npm
# (tests/web/page_test.mjs): splash, menu, a game and its pause appear,
# nothing reaches the console as an error or a warning, the replays played in
# the page end on the same lines, and the page's controls work: a gamepad,
# the pause of a hidden or unfocused page, full screen, the saved pictures, a
# phone's touch controls upright and sideways; the game starts without the
# network after one visit, a new build is taken whole, a second tab takes the
# card over with an unlock of the first, and a browser that refuses
# IndexedDB still plays.
#
#   tools/web-test.sh
set -eu
cd "$(dirname "$0")/.."
build="build-web"
tools/web.sh
tools/install-deps.sh chromium
# A Node from elsewhere brings its own npm, which Debian's would conflict with.
command -v npm >/dev/null || tools/install-deps.sh npm

failed=0
# The Node build finds its data from any folder, as the desktop program does.
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT INT TERM
root=$(pwd)
for replay in tests/replays/*.replay; do
    expected=$(cat "${replay%.replay}.expected")
    got=$(cd "$elsewhere" && node "$root/$build/brakkal2-node.js" --replay "$root/$replay" --fast | tail -n 1)
    if [ "$got" = "$expected" ]; then
        echo "ok   $replay under Node: $got"
    else
        echo "FAIL $replay under Node: $got, expected $expected"
        failed=1
    fi
done

# The one version the test was written against, in the build folder.
deps=$build/test-deps
if [ ! -f "$deps/node_modules/playwright-core/package.json" ]; then
    mkdir -p "$deps"
    npm install --prefix "$deps" --no-audit --no-fund --no-save playwright-core@1.66.0 >/dev/null
fi
node tests/web/page_test.mjs "$build" tests/replays "$deps/node_modules" || failed=1
exit "$failed"
