#!/bin/sh
# Checks that every include of the program's folders points down the layers
# or stays in its own folder, never up or sideways:
#
#   store <- localisation, platform <- overlay <- shell <- game <- screens <- app
#
# The store and the text table build without SDL. Prints each include that
# breaks the order and fails when there is one.
#
#   tools/check-layers.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/..}"

# The layer of a folder of the program, or nothing for another folder.
rank() {
    case $1 in
        store) echo 0 ;;
        localisation | platform) echo 1 ;;
        overlay) echo 2 ;;
        shell) echo 3 ;;
        game) echo 4 ;;
        screens) echo 5 ;;
        app) echo 6 ;;
        *) echo "" ;;
    esac
}

# The folders a folder may include from, for the messages.
below() {
    own=$(rank "$1")
    list=""
    for folder in store localisation platform overlay shell game screens app; do
        r=$(rank "$folder")
        if [ "$folder" = "$1" ] || [ "$r" -lt "$own" ]; then list="$list $folder"; fi
    done
    echo "$list"
}

faults=$(mktemp)
trap 'rm -f "$faults"' EXIT INT TERM

for folder in store localisation platform overlay shell game screens app; do
    [ -d "$folder" ] || continue
    own=$(rank "$folder")
    find "$folder" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort | while read -r file; do
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | while IFS= read -r line; do
            number=${line%%:*}
            included=$(echo "$line" | sed 's/^[^"]*"\([^"]*\)".*/\1/')
            target=${included%%/*}
            if [ "$target" = "$included" ]; then
                echo "$file:$number: \"$included\" names no folder; includes are written from the source root" >>"$faults"
                continue
            fi
            r=$(rank "$target")
            if [ -z "$r" ]; then
                echo "$file:$number: \"$included\" is outside the program's folders" >>"$faults"
            elif [ "$target" != "$folder" ] && [ "$r" -ge "$own" ]; then
                echo "$file:$number: \"$included\": $folder/ may include only from$(below "$folder")" >>"$faults"
            fi
        done
        case $folder in
            store | localisation)
                grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' "$file" | while IFS= read -r line; do
                    echo "$file:${line%%:*}: $folder/ builds without SDL" >>"$faults"
                done
                ;;
        esac
    done
done

if [ -s "$faults" ]; then
    cat "$faults"
    echo "check-layers: $(wc -l <"$faults") include(s) against the layers" >&2
    exit 1
fi
echo "check-layers: every include points down the layers"
