# shellcheck shell=bash
# PASS/FAIL lines, counted, for the try-it scripts and the desktop tests: a
# script ends with end_checks (or reads $failures itself), which says how it
# went and fails when any check did.
failures=0

pass() {
    echo "PASS: $*"
}

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

check() {   # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

end_checks() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        return 1
    fi
    echo "all checks passed"
}
