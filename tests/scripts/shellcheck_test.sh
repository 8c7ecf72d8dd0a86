#!/usr/bin/env bash
# Checks every shell script of the source tree (*.sh outside the build
# folders) with shellcheck, under the settings of .shellcheckrc. The scripts
# are found afresh at each run, so a new one is checked without being listed.
# Usage: shellcheck_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
command -v shellcheck >/dev/null || { echo "FAIL: shellcheck is missing: run scripts/deps.sh --tests" >&2; exit 1; }

cd "$source_dir"
mapfile -d '' scripts < <(find . \( -path './build*' -o -path './.*' \) -prune -o -type f -name '*.sh' -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell script found in $source_dir" >&2; exit 1; }
if shellcheck "${scripts[@]}"; then
    echo "PASS: ${#scripts[@]} scripts, shellcheck $(shellcheck --version | sed -n 's/^version: //p')"
else
    echo "FAIL: shellcheck found the above in ${#scripts[@]} scripts" >&2
    exit 1
fi
