#!/bin/sh
# Installs the Debian packages that building and playing need, when they are
# missing: with --tests also what the tests need, and any further packages
# named on the command line. Uses sudo when not run as root.
#
#   tools/install-deps.sh [--tests] [PACKAGE...]
set -e
packages="build-essential cmake pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev libfreetype-dev"
if [ "${1:-}" = "--tests" ]; then
    packages="$packages libgtest-dev python3 xvfb xdotool imagemagick fonts-dejavu-core"
    # What checks the desktop package: metainfo, desktop entry, manual pages.
    packages="$packages appstream desktop-file-utils man-db groff-base"
    # What checks every shell script.
    packages="$packages shellcheck"
    # What runs the generator of data/ and lang/ (tools/assets), whose output
    # a test compares with the committed files.
    packages="$packages python3-fontforge"
    shift
fi
packages="$packages $*"
missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
