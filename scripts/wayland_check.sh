#!/usr/bin/env bash
# Runs ノテリア on a real headless Wayland compositor (sway) with the
# client-side title bar that GNOME gives it, at 200 % and at 100 %, and checks
# from screenshots that the note area is drawn from the first frame the
# window shows in: the note's text (or the no-note panel) and its background,
# nowhere the desktop showing through, and the designed outer size (title bar
# included). Prints where the compositor placed the window.
#
#   scripts/wayland_check.sh PROGRAM [SCREENSHOT_FOLDER]
#
# Exits 0 when every case passes; a compositor that draws nothing fails a
# case within seconds (every screenshot waits 5 s at most). Screenshots are
# kept in SCREENSHOT_FOLDER when given (PPM; the first frame with the window,
# and one a second later).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
keep=${2:-}
for tool in sway grim python3 setpriv timeout; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/deps.sh --tests" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/noteria-wayland.XXXXXX")
chmod 755 "$work"
compositor=""
client=""
cleanup() {
    if [ -n "$client" ]; then kill "$client" 2>/dev/null || true; fi
    if [ -n "$compositor" ]; then kill "$compositor" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "$keep" ] && mkdir -p "$keep"

source "$here/lib/check.sh"

# sway refuses to run as root: as root it runs as nobody, and root (the
# program and grim) still reaches its socket.
as_compositor_user=()
runtime_owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    as_compositor_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    runtime_owner=nobody
fi

# One case: scale, folder with or without a note.
run_case() {
    local name=$1 scale=$2 note=$3
    local runtime="$work/$name-runtime" folder="$work/$name-folder" shots="$work/$name"
    mkdir -p "$runtime" "$folder" "$shots" "$work/$name-config"
    chown "$runtime_owner" "$runtime"
    chmod 700 "$runtime"
    [ "$note" = note ] && printf '今日は燃えるゴミの日です。\r\n八時までに出してください。\r\n' >"$folder/board.txt"
    # A magenta desktop, so that a hole shows; the window floats at its own
    # size with a client-side title bar, as under GNOME.
    cat >"$work/$name.conf" <<CONF
output HEADLESS-1 resolution 1280x800 scale $scale bg #ff00ff solid_color
for_window [app_id="noteria"] floating enable, border csd
CONF
    chmod 644 "$work/$name.conf"

    "${as_compositor_user[@]}" env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway --config "$work/$name.conf" >"$work/$name-sway.log" 2>&1 &
    compositor=$!
    for _ in $(seq 100); do [ -S "$runtime/wayland-1" ] && break; sleep 0.05; done
    [ -S "$runtime/wayland-1" ] || { fail "$name: sway did not start: $(tail -3 "$work/$name-sway.log")"; return; }
    export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1
    # The desktop is drawn (magenta) before the program starts.
    local ready=""
    for _ in $(seq 100); do
        if timeout 5 grim -t ppm "$work/desktop.ppm" 2>/dev/null && [ "$(python3 "$here/wayland_frame.py" "$work/desktop.ppm")" = none ]; then
            ready=1; break
        fi
        sleep 0.05
    done
    [ -n "$ready" ] || { fail "$name: the desktop was not drawn"; return; }

    (cd "$folder" && XDG_CONFIG_HOME="$work/$name-config" QT_QPA_PLATFORM=wayland exec "$program" \
        >"$work/$name-program.log" 2>&1) &
    client=$!

    # The first frame in which the window shows, then one a second later.
    local first="" frame report
    for i in $(seq 200); do
        frame="$shots/frame-$i.ppm"
        timeout 5 grim -t ppm "$frame" 2>/dev/null || { sleep 0.05; continue; }
        report=$(python3 "$here/wayland_frame.py" "$frame")
        if [ "$report" != none ]; then first=$frame; break; fi
        rm -f "$frame"
    done
    if [ -z "$first" ]; then
        fail "$name: no window within 10 s: $(tail -3 "$work/$name-program.log")"
    else
        sleep 1
        check_frame "$name, first frame" "$first" "$scale" "$note"
        [ -n "$keep" ] && cp "$first" "$keep/$name-first.ppm"
        if timeout 5 grim -t ppm "$shots/later.ppm"; then
            check_frame "$name, a second later" "$shots/later.ppm" "$scale" "$note"
            [ -n "$keep" ] && cp "$shots/later.ppm" "$keep/$name-later.ppm"
        else
            fail "$name: no screenshot a second later"
        fi
    fi
    kill "$client" 2>/dev/null || true; wait "$client" 2>/dev/null || true; client=""
    kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true; compositor=""
}

check_frame() {
    local what=$1 frame=$2 scale=$3 note=$4
    local left top width height holes dark
    read -r left top width height holes dark < <(python3 "$here/wayland_frame.py" "$frame")
    if [ "$left" = none ]; then
        fail "$what: no window in the screenshot"
        return
    fi
    echo "$what: window at $((left / scale)),$((top / scale)), outer size $((width / scale)) x $((height / scale)) (logical pixels)"
    # The default size is the outer size: the title bar Qt draws is inside it.
    if [ "$((width / scale))x$((height / scale))" = 515x220 ]; then
        pass "$what: outer size 515 x 220, title bar included"
    else
        fail "$what: outer size $((width / scale)) x $((height / scale)), not 515 x 220"
    fi
    # The title bar's rounded corners let a few pixels through; a hole is thousands.
    if [ "$holes" -le $((width * height / 1000)) ]; then
        pass "$what: no hole ($holes background pixels inside the window)"
    else
        fail "$what: the desktop shows through $holes pixels of the window"
    fi
    # Text in the note area: the note's lines, or the no-note panel's caption.
    if [ "$dark" -ge $((50 * scale * scale)) ]; then
        pass "$what: text drawn in the note area ($dark dark pixels)"
    else
        fail "$what: no text in the note area ($dark dark pixels)"
    fi
}

run_case scale2-note 2 note
run_case scale2-no-note 2 none
run_case scale1-note 1 note

end_checks
