#!/bin/sh
# Runs shellcheck on every shell script of the tree: each file ending in .sh
# and each whose first line starts a shell, build directories left out. A
# script's `. other.sh` is followed from the script's own directory.
#
#   tools/check-scripts.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/..}"
list=$(mktemp)
trap 'rm -f "$list"' EXIT INT TERM
find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print | sort | while read -r file; do
    case $file in
        *.sh) echo "$file" ;;
        *) head -n 1 "$file" 2>/dev/null | grep -q '^#!.*/\(env \)\{0,1\}\(ba\)\{0,1\}sh\b' && echo "$file" ;;
    esac
done >"$list" || true
if [ ! -s "$list" ]; then
    echo "check-scripts: no shell scripts found"
    exit 1
fi
# shellcheck disable=SC2046 # one word a path: the tree's paths have no blanks
shellcheck -x -P SCRIPTDIR $(cat "$list")
echo "check-scripts: $(wc -l <"$list") scripts pass shellcheck"
