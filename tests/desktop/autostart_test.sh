#!/usr/bin/env bash
# shellcheck disable=SC2015  # pass only prints: "CHECK && pass || fail" is an if-then-else here
# The log-on entry script on a scratch XDG_CONFIG_HOME: the entry it writes
# (Path= and Exec= for folders with blanks, Japanese names and reserved
# characters), its removal, and its refusals.
# Usage: autostart_test.sh AUTOSTART_SCRIPT
source "$(dirname "$0")/common.sh"
script=$1
need desktop-file-validate
[ -f "$script" ] || abort "no script at $script"

base="$scratch/作業 folder"
mkdir -p "$base"
export XDG_CONFIG_HOME="$base/設定 config"
export HOME="$base/home"
mkdir -p "$HOME"
entry="$XDG_CONFIG_HOME/autostart/noteria.desktop"

fake_program() {
    mkdir -p "$(dirname "$1")"
    printf '#!/bin/sh\nexit 0\n' >"$1"
    chmod +x "$1"
}

check_entry() {
    local case=$1 expected_path=$2 expected_exec=$3 expected_tryexec=${4:-}
    if [ ! -f "$entry" ]; then
        fail "$case: no entry at $entry"
        return
    fi
    desktop-file-validate "$entry" && pass "$case: desktop-file-validate" \
        || fail "$case: desktop-file-validate rejects: $(cat "$entry")"
    expect_equal "$case: Type" "Application" "$(entry_value "$entry" Type)"
    expect_equal "$case: Name" "ノテリア" "$(entry_value "$entry" Name)"
    expect_equal "$case: Path" "$expected_path" "$(entry_value "$entry" Path)"
    expect_equal "$case: Exec" "$expected_exec" "$(entry_value "$entry" Exec)"
    # TryExec= names the same program, unquoted: once it is gone, no start is tried.
    if [ -n "$expected_tryexec" ]; then
        expect_equal "$case: TryExec" "$expected_tryexec" "$(entry_value "$entry" TryExec)"
    fi
    if grep -q '^X-GNOME-Autostart-Phase' "$entry"; then
        fail "$case: X-GNOME-Autostart-Phase set"
    fi
}

# Case, folder (made), program (made), the Path=, Exec= and TryExec= lines
# expected as they stand in the file: Exec quoted where a blank or a reserved
# character needs it, with \ " ` $ escaped inside the quotes and every
# backslash doubled once more as in any string value; % doubled in Exec only;
# TryExec a plain string value.
cases=(
    "blank|$base/My Notes|$base/my apps/noteria|$base/My Notes|\"$base/my apps/noteria\"|$base/my apps/noteria"
    "Japanese|$base/メモ帳|$base/ノテリア/noteria|$base/メモ帳|\"$base/ノテリア/noteria\"|$base/ノテリア/noteria"
    "reserved|$base/a\$b\`c\"d\\e|$base/x\$y\`z\"w\\v/noteria|$base/a\$b\`c\"d\\\\e|\"$base/x\\\\\$y\\\\\`z\\\\\"w\\\\\\\\v/noteria\"|$base/x\$y\`z\"w\\\\v/noteria"
    "percent|$base/100%|$base/50% off/noteria|$base/100%|\"$base/50%% off/noteria\"|$base/50% off/noteria"
    "trailing blank|$base/trail |$base/bin/noteria|$base/trail\\s|\"$base/bin/noteria\"|$base/bin/noteria"
)
for row in "${cases[@]}"; do
    IFS='|' read -r case folder program expected_path expected_exec expected_tryexec <<<"$row"
    mkdir -p "$folder"
    fake_program "$program"
    rm -f "$entry"
    if bash "$script" enable "$folder" --program "$program" >/dev/null; then
        check_entry "$case" "$expected_path" "$expected_exec" "$expected_tryexec"
    else
        fail "$case: enable failed"
    fi
done

# A plain ASCII path needs no quotes; the base folder holds a blank, so use another.
plain=$(mktemp -d "${TMPDIR:-/tmp}/noteria-plain.XXXXXX")
fake_program "$plain/bin/noteria"
bash "$script" enable "$base/My Notes" --program "$plain/bin/noteria" >/dev/null
check_entry "plain program" "$base/My Notes" "$plain/bin/noteria"
rm -rf -- "$plain"

# Relative folder and program become absolute; no folder means the home folder.
(cd "$base" && bash "$script" --program "./my apps/noteria" enable "メモ帳" >/dev/null)
check_entry "relative" "$base/メモ帳" "\"$base/my apps/noteria\""
(cd "$base" && bash "$script" enable --program "my apps/noteria" >/dev/null)
check_entry "home folder" "$base/home" "\"$base/my apps/noteria\""

# Without --program: the noteria on PATH, or the one beside the installed script.
fake_program "$base/path dir/noteria"
PATH="$base/path dir:$PATH" bash "$script" enable "$base/My Notes" >/dev/null
check_entry "program on PATH" "$base/My Notes" "\"$base/path dir/noteria\""
installed="$base/inst prefix/bin"
fake_program "$installed/noteria"
cp "$script" "$installed/noteria-autostart"
bash "$installed/noteria-autostart" enable "$base/My Notes" >/dev/null
check_entry "installed script" "$base/My Notes" "\"$installed/noteria\""

# Installed under another name, the script speaks of itself by that name.
help_output=$(bash "$installed/noteria-autostart" --help) && pass "--help exits 0" || fail "--help failed"
[[ "$help_output" == *"noteria-autostart enable"* ]] && pass "--help names noteria-autostart" \
    || fail "--help: $help_output"
[[ "$help_output" != *autostart.sh* ]] && pass "--help does not say autostart.sh" || fail "--help: $help_output"
refusal=$(bash "$installed/noteria-autostart" enable "$base/no such folder" 2>&1 >/dev/null || true)
[[ "$refusal" == "noteria-autostart: "* ]] && pass "messages name noteria-autostart" || fail "refusal: $refusal"

# status prints the entry; refusals leave it as it was.
before=$(cat "$entry")
status_output=$(bash "$script" status) && pass "status with an entry" || fail "status failed with an entry"
[[ "$status_output" == *"$before"* ]] && pass "status prints the entry" || fail "status printed: $status_output"
if bash "$script" enable "$base/no such folder" --program "$installed/noteria" 2>/dev/null; then
    fail "a missing folder was accepted"
fi
if bash "$script" enable "$base/My Notes" --program "$base/no such program" 2>/dev/null; then
    fail "a missing program was accepted"
fi
expect_equal "entry kept after refusals" "$before" "$(cat "$entry")"
leftovers=$(find "$XDG_CONFIG_HOME/autostart" -mindepth 1 ! -name noteria.desktop)
expect_equal "no temporary files left" "" "$leftovers"

# Removal.
bash "$script" disable >/dev/null && pass "disable" || fail "disable failed"
[ ! -e "$entry" ] && pass "entry removed" || fail "entry still there after disable"
if bash "$script" status >/dev/null; then fail "status succeeds without an entry"; else pass "status without an entry"; fi
bash "$script" disable >/dev/null && pass "disable twice" || fail "disable without an entry failed"

# XDG_CONFIG_HOME unset: ~/.config.
(unset XDG_CONFIG_HOME; bash "$script" enable --program "$installed/noteria" >/dev/null)
[ -f "$HOME/.config/autostart/noteria.desktop" ] && pass "default config folder" \
    || fail "no entry in $HOME/.config/autostart"

end_checks
