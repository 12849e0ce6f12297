#!/bin/sh
# The browser page's load on an emulated slow mobile network: the bytes a
# first visit takes over the wire and the time to the game's first frame,
# for a first and a second visit (bench/web_load.mjs). Builds the page
# first (tools/web.sh) unless SITE is given, a page's folder to measure
# instead (an older build, say).
#
#   bench/web-load.sh [RUNS]
#   SITE=DIR bench/web-load.sh [RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="build-web"
if [ -z "${SITE:-}" ]; then
    tools/web.sh >/dev/null
    SITE="$build/site"
fi
tools/install-deps.sh chromium
command -v npm >/dev/null || tools/install-deps.sh npm
deps=$build/test-deps
if [ ! -f "$deps/node_modules/playwright-core/package.json" ]; then
    mkdir -p "$deps"
    npm install --prefix "$deps" --no-audit --no-fund --no-save playwright-core@1.66.0 >/dev/null
fi
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), the page in $SITE"
node bench/web_load.mjs "$SITE" "$deps/node_modules" "${1:-3}"
