# shellcheck shell=bash
# PASS/FAIL lines for the try-it scripts, counted: a script ends with
# end_checks (or reads $failures itself), which fails when any check did.
failures=0

check() {   # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what" >&2; failures=$((failures + 1)); fi
}

end_checks() {
    echo "failures: $failures"
    [ "$failures" -eq 0 ]
}
