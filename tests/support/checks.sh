# The shell tests' one way to check: `check DESCRIPTION COMMAND...` runs the
# command, says ok or FAILED, and counts the failures in `failures`.
# shellcheck shell=bash
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
