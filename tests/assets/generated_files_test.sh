#!/bin/sh
# The committed data/ and lang/ are what tools/assets/generate.py writes, byte
# for byte: a hand edit, a file left over, or a table changed without running
# the generator fails here.
#
#   generated_files_test.sh SOURCE_DIR
set -eu
source_dir=$1
# Debian's Python, which carries FontForge's module (python3-fontforge).
python=/usr/bin/python3
if ! "$python" -c 'import fontforge' >/dev/null 2>&1; then
    echo "FAILED: $python cannot import fontforge: tools/install-deps.sh --tests installs python3-fontforge"
    exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
# Nothing is written into the source tree, not even Python's byte code.
PYTHONDONTWRITEBYTECODE=1 "$python" "$source_dir/tools/assets/generate.py" "$scratch"
status=0
for folder in data lang; do
    if ! diff -r -q "$source_dir/$folder" "$scratch/$folder"; then
        echo "FAILED: $folder/ is not what the generator writes"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "Run /usr/bin/python3 tools/assets/generate.py and commit data/ and lang/."
    exit 1
fi
echo "ok: data/ and lang/ are what the generator writes"
