# shellcheck shell=bash
# Shared by the desktop tests: failure reports, tool checks, a scratch folder
# removed on exit, with any X display a test starts in it (scripts/lib/xvfb.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/check.sh"

# Ends the test at once: what follows depends on this.
abort() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || abort "$tool is missing: run scripts/deps.sh --tests"
    done
}

expect_equal() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" = "$actual" ]; then
        pass "$what"
    else
        fail "$what: expected [$expected], got [$actual]"
    fi
}

# The value of KEY in the [Desktop Entry] group of FILE, as written.
entry_value() {
    local file=$1 key=$2
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$key"'=//p}' "$file"
}

# Width and height of a PNG file, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}


scratch=$(mktemp -d "${TMPDIR:-/tmp}/noteria-desktop.XXXXXX")
temp_dirs+=("$scratch")
trap stop_started EXIT
