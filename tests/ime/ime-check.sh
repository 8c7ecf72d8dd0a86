#!/usr/bin/env bash
# Japanese typed into ノテリア through the real input methods, IBus and Fcitx 5,
# each with Mozc, on Xvfb: keys come from xdotool, results are read from
# board.txt. Prints one PASS/FAIL line a check, SKIP with the reason for an
# input method that cannot start, and "N passed, M failed" last.
#
#   tests/ime/ime-check.sh [PROGRAM]      (default: build/test/app/noteria)
#   IME_CHECK_FRAMEWORKS=fcitx5 tests/ime/ime-check.sh    (one of ibus, fcitx5)
#   IME_CHECK_SCENARIOS="save_while_composing" tests/ime/ime-check.sh
#       (some of: typed_converted_saved display_mode_takes_no_text save_while_composing
#        discard_while_composing cancelled_then_question cancelled_then_warning)
#
# As root it installs what it needs, and runs the checks as a temporary
# unprivileged user (Mozc refuses to run as root), removed at the end.
# Not part of scripts/test.sh: it depends on timing of real input methods.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
packages=(procps xvfb xdotool x11-utils dbus ibus ibus-mozc mozc-server fcitx5 fcitx5-mozc fcitx5-frontend-qt6 fcitx5-modules)
# The display and the input methods end with stop_started.
source "$root/scripts/lib/xvfb.sh"

# ---------------------------------------------------------------- as the user

passed=0
failed=0

pass() { echo "PASS $framework: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $framework: $1${2:+ ($2)}"; failed=$((failed + 1)); }
skip() { echo "SKIP $framework: $1"; }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1; shift
    local i
    for ((i = 0; i < seconds * 5; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

key() { xdotool key --delay 120 "$@"; sleep 0.6; }

# Romaji, one key a letter, as a keyboard sends it to the input method.
romaji() {
    local word=$1 i
    for ((i = 0; i < ${#word}; i++)); do xdotool key "${word:i:1}"; sleep 0.08; done
    sleep 0.6
}

start_program() {   # $1: content of board.txt, or nothing for no note
    rm -f "$work/board.txt"
    [ $# -gt 0 ] && printf '%s' "$1" > "$work/board.txt"
    (cd "$work" && exec "$program" 2>>"$work/program.log") &
    program_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" --class noteria 2>/dev/null | head -1)
    if [ -z "$window" ]; then
        fail "$scenario" "the window did not appear"
        return 1
    fi
    timeout 5 xdotool windowfocus --sync "$window"
    sleep 1
}

stop_program() {
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
}

# Clicks a button of the edit-mode tool bar at the window's bottom left:
# 保存して終了, 破棄して終了, 掲示板を削除 (each 115 pixels wide).
click_tool() {
    local x=$((3 + 115 * $1 + 57))
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove "$((X + x))" "$((Y + HEIGHT - 14))" click 1
    sleep 1
}
click_save() { click_tool 0; }
click_discard() { click_tool 1; }
click_delete() { click_tool 2; }

# A message box is open: answers it with its escape button (いいえ, or OK).
answer_box() {
    local box="" candidate i
    for ((i = 0; i < 25; i++)); do
        [ -n "$box" ] && break
        sleep 0.2
        for candidate in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
            [ "$candidate" != "$window" ] && box=$candidate
        done
    done
    if [ -z "$box" ]; then
        fail "$scenario" "no message box came; board.txt holds: $(board)"
        return 1
    fi
    timeout 5 xdotool windowfocus --sync "$box"
    sleep 0.5
    key Escape
    if xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -qx "$box"; then
        fail "$scenario" "the message box did not close"
        return 1
    fi
    # Without a window manager the focus does not return by itself.
    timeout 5 xdotool windowfocus --sync "$window"
    sleep 0.5
}

board() { [ -e "$work/board.txt" ] && cat "$work/board.txt" || echo '<no board.txt>'; }

expect_board() {   # $1: the content expected
    if [ "$(board)" = "$1" ]; then pass "$scenario"; else fail "$scenario" "board.txt holds: $(board)"; fi
}

mark_board() { marked=$(stat -c %i "$work/board.txt" 2>/dev/null); }

# Fails unless board.txt was written since mark_board (a save makes a new file).
expect_saved() {
    if [ "$(stat -c %i "$work/board.txt" 2>/dev/null)" = "$marked" ]; then
        fail "$scenario" "$1; board.txt holds: $(board)"
        return 1
    fi
}

# From display mode: Return opens edit mode, Ctrl+S saves what the memo shows.
save_what_is_shown() {
    mark_board
    key Return
    key ctrl+s
    expect_saved "Return did not open edit mode: nothing saved"
}

scenario_typed_converted_saved() {
    scenario="typed, converted and saved"
    start_program || return
    key Return
    romaji nihon
    key space
    key Return
    key ctrl+s
    expect_board "日本"
    stop_program
}

scenario_display_mode_takes_no_text() {
    scenario="display mode takes no typed text; Return opens edit mode"
    start_program "memo" || return
    romaji ai
    save_what_is_shown && expect_board "memo"
    stop_program
}

scenario_save_while_composing() {
    scenario="保存して終了 while composing saves the word once"
    start_program "memo" || return
    key Return
    romaji ai
    click_save
    if [ "$(board)" != "あいmemo" ]; then
        fail "$scenario" "saved: $(board)"
    else
        scenario="保存して終了 while composing: display mode shows the file"
        save_what_is_shown && expect_board "あいmemo"
    fi
    stop_program
}

scenario_discard_while_composing() {
    scenario="破棄して終了 while composing leaves no stray word"
    start_program "memo" || return
    key Return
    romaji ai
    click_discard
    save_what_is_shown && expect_board "memo"
    stop_program
}

scenario_cancelled_then_question() {
    scenario="conversion cancelled with Esc, then the delete question"
    start_program "memo" || return
    key Return
    romaji ai
    key space
    key Escape Escape Escape
    click_delete
    answer_box || { stop_program; return; }
    mark_board
    key ctrl+s
    expect_saved "Ctrl+S saved nothing" && expect_board "memo"
    stop_program
}

scenario_cancelled_then_warning() {
    scenario="conversion cancelled with Esc, then the empty-note warning"
    start_program || return
    key Return
    romaji ai
    key space
    key Escape Escape Escape
    click_save
    answer_box || { stop_program; return; }
    # Empty, the memo warns again; with a word in it, it saves.
    key ctrl+s
    answer_box || { stop_program; return; }
    expect_board "<no board.txt>"
    stop_program
}

all_scenarios="typed_converted_saved display_mode_takes_no_text save_while_composing
    discard_while_composing cancelled_then_question cancelled_then_warning"

run_scenarios() {
    local name
    for name in ${IME_CHECK_SCENARIOS:-$all_scenarios}; do "scenario_$name"; done
}

start_ibus() {
    mkdir -p "$HOME/.config/mozc"
    # Mozc starts in hiragana, as after Zenkaku_Hankaku.
    printf 'engines {\n  name: "mozc-jp"\n  longname: "Mozc"\n  layout: "default"\n  rank: 80\n}\nactive_on_launch: True\n' \
        > "$HOME/.config/mozc/ibus_config.textproto"
    ibus-daemon --replace --panel=disable --cache=none >"$work/ibus.log" 2>&1 &
    pids+=($!)
    # "ibus engine NAME" may report a failure while the engine is still starting.
    mozc_engine() { ibus engine mozc-jp; [ "$(ibus engine)" = mozc-jp ]; }
    wait_for 20 mozc_engine || { skip "ibus-daemon did not take the engine mozc-jp: $(ibus engine 2>&1)"; return 1; }
    export QT_IM_MODULE=ibus
}

start_fcitx5() {
    mkdir -p "$HOME/.config/fcitx5/conf"
    printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=mozc\nLayout=\n\n[GroupOrder]\n0=Default\n' \
        > "$HOME/.config/fcitx5/profile"
    # Mozc is on from the start, in hiragana, as after Zenkaku_Hankaku.
    printf '[Behavior]\nActiveByDefault=True\nShareInputState=All\n' > "$HOME/.config/fcitx5/config"
    printf 'InitialMode=Hiragana\n' > "$HOME/.config/fcitx5/conf/mozc.conf"
    fcitx5 --replace --disable=wayland,waylandim,kimpanel,notificationitem >"$work/fcitx5.log" 2>&1 &
    pids+=($!)
    fcitx_ready() { [ "$(fcitx5-remote 2>/dev/null)" != "" ] && [ "$(fcitx5-remote 2>/dev/null)" != 0 ]; }
    wait_for 20 fcitx_ready || { skip "fcitx5 did not start: $(tail -3 "$work/fcitx5.log")"; return 1; }
    export QT_IM_MODULE=fcitx
}

# One framework inside its own session bus; prints its PASS/FAIL/SKIP lines
# and then "passed failed" for the caller to add up.
run_framework() {
    framework=$1
    case $framework in
        ibus) start_ibus && run_scenarios ;;
        fcitx5) start_fcitx5 && run_scenarios ;;
    esac
    stop_started
    echo "counts $passed $failed"
}

as_user() {
    program=$1
    work=$(mktemp -d)
    temp_dirs+=("$work")
    trap stop_started EXIT
    export HOME="$work/home" LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/home/.config"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    framework=xvfb
    if ! start_xvfb "$work" 1024x768 2>/dev/null; then
        skip "Xvfb did not start"
    else
        local framework_name line
        for framework_name in ${IME_CHECK_FRAMEWORKS:-ibus fcitx5}; do
            while IFS= read -r line; do
                case $line in
                    counts\ *) read -r _ new_passed new_failed <<<"$line"
                        passed=$((passed + new_passed)); failed=$((failed + new_failed)) ;;
                    PASS\ *|FAIL\ *|SKIP\ *) echo "$line" ;;
                esac
            done < <(dbus-run-session -- bash "$0" --framework "$framework_name" "$program" "$work" 2>>"$work/session.log")
        done
    fi
    stop_started
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# ---------------------------------------------------------------- as root

as_root() {
    local program=$1
    if ! "$root/scripts/deps.sh" "${packages[@]}" >/dev/null 2>&1; then
        framework=setup; skip "could not install: ${packages[*]}"
        echo "0 passed, 0 failed"
        return 0
    fi
    ime_user="noteria-ime-$$"
    ime_dir=$(mktemp -d)
    chmod 755 "$ime_dir"
    # The script and the lib it sources, in the same places as in the tree.
    mkdir -p "$ime_dir/tests/ime" "$ime_dir/scripts/lib"
    cp "$program" "$ime_dir/noteria"
    cp "$0" "$ime_dir/tests/ime/ime-check.sh"
    cp "$root/scripts/lib/xvfb.sh" "$ime_dir/scripts/lib/xvfb.sh"
    useradd --no-create-home --home-dir "$ime_dir" --shell /bin/bash "$ime_user" || {
        framework=setup; skip "could not create a user"; echo "0 passed, 0 failed"; rm -rf "$ime_dir"; return 0; }
    chown -R "$ime_user:" "$ime_dir"
    trap remove_user EXIT
    trap 'exit 1' INT TERM
    runuser -u "$ime_user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin TMPDIR="$ime_dir" \
        IME_CHECK_FRAMEWORKS="${IME_CHECK_FRAMEWORKS:-ibus fcitx5}" IME_CHECK_SCENARIOS="${IME_CHECK_SCENARIOS:-}" \
        bash "$ime_dir/tests/ime/ime-check.sh" --as-user "$ime_dir/noteria"
}

remove_user() {   # ime_user and its folder ime_dir
    # What the user left running (Mozc's server detaches itself) ends with it.
    local pid
    for pid in $(pgrep -u "$ime_user"); do kill "$pid" 2>/dev/null; done
    sleep 1
    userdel "$ime_user" 2>/dev/null
    rm -rf "$ime_dir"
}

case ${1:-} in
    --framework)
        program=$3 work=$4
        run_framework "$2"
        ;;
    --as-user)
        as_user "$2"
        ;;
    *)
        program=$(realpath "${1:-$root/build/test/app/noteria}")
        [ -x "$program" ] || { echo "no program at $program: build it first (cmake --build build/test --target noteria)" >&2; exit 2; }
        if [ "$(id -u)" -eq 0 ]; then as_root "$program"; else as_user "$program"; fi
        ;;
esac
