#!/usr/bin/env bash
# Starts ノテリア at log-on, or stops doing so, through the user's autostart
# folder: $XDG_CONFIG_HOME/autostart/noteria.desktop (default ~/.config).
# The program shows the board.txt of its current directory, so the entry's
# Path= names the folder whose note is wanted.
#
#   autostart.sh enable [FOLDER]   write the entry (FOLDER default: $HOME)
#   autostart.sh disable           remove the entry
#   autostart.sh status            print the entry; exit 1 when there is none
#   --program PATH                 the program to start (default: the installed noteria)
set -euo pipefail

# Installed, this script is noteria-autostart: it speaks of itself by the name
# it was started under.
name=$(basename -- "$0")

usage() {
    cat <<EOF
ノテリアをログオン時に起動します (またはやめます)。
Starts ノテリア at log-on, or stops doing so, through the entry
\$XDG_CONFIG_HOME/autostart/noteria.desktop (default ~/.config). The program
shows the board.txt of its current directory: the entry's Path= names the
folder whose note is wanted.

  $name enable [FOLDER]   write the entry (FOLDER default: \$HOME)
  $name disable           remove the entry
  $name status            print the entry; exit 1 when there is none
  --program PATH   the program to start (default: the installed noteria)
EOF
}

fail() {
    echo "$name: $*" >&2
    exit 2
}

config_home() {
    # A relative XDG_CONFIG_HOME is to be ignored.
    if [[ "${XDG_CONFIG_HOME:-}" == /* ]]; then
        printf '%s' "$XDG_CONFIG_HOME"
    else
        printf '%s/.config' "${HOME:?HOME is not set}"
    fi
}

# The absolute form of an existing folder, kept exact even when the name ends
# in a line break.
absolute_folder() {
    local folder
    folder=$(cd -- "$1" 2>/dev/null && pwd && echo x) || return 1
    printf '%s' "${folder%$'\n'x}"
}

# A string value of a desktop entry: backslash and control characters
# escaped, blanks at either end kept with \s.
escape_string() {
    local value=$1
    value=${value//\\/\\\\}
    value=${value//$'\n'/\\n}
    value=${value//$'\t'/\\t}
    value=${value//$'\r'/\\r}
    if [[ "$value" == " "* ]]; then value="\\s${value:1}"; fi
    if [[ "$value" == *" " ]]; then value="${value%?}\\s"; fi
    printf '%s' "$value"
}

# One argument of Exec=: quoted when it holds a blank or a reserved character,
# with ", `, $ and \ escaped inside the quotes; % doubled as a field code
# would otherwise be read.
exec_argument() {
    local argument=$1
    if [[ "$argument" =~ [[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`] ]]; then
        argument=${argument//\\/\\\\}
        argument=${argument//\"/\\\"}
        argument=${argument//\`/\\\`}
        argument=${argument//\$/\\\$}
        argument="\"$argument\""
    fi
    printf '%s' "${argument//%/%%}"
}

absolute_program() {
    local program=$1 folder
    if [[ "$program" != */* ]]; then
        program=$(command -v -- "$program") || return 1
        [[ "$program" == /* ]] || return 1
    fi
    [[ -f "$program" && -x "$program" ]] || return 1
    folder=$(absolute_folder "$(dirname -- "$program")") || return 1
    printf '%s/%s' "${folder%/}" "$(basename -- "$program")"
}

# The installed program: the one beside this script when it is installed as
# noteria-autostart, then the one on PATH, then a release build of the
# source tree this script belongs to.
default_program() {
    local here
    here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
    for candidate in "$here/noteria" noteria "$here/../build/release/app/noteria"; do
        if absolute_program "$candidate"; then return 0; fi
    done
    printf 'noteria'
}

command=
folder=
program=
while [ $# -gt 0 ]; do
    case "$1" in
        --program) [ $# -ge 2 ] || fail "--program needs a path"; program=$2; shift 2 ;;
        --program=*) program=${1#--program=}; shift ;;
        -h|--help) usage; exit 0 ;;
        enable|disable|status)
            [ -z "$command" ] || fail "one command at a time"
            command=$1; shift ;;
        --) shift; [ $# -le 1 ] || fail "too many arguments"; folder=${1:-}; shift $# ;;
        -*) fail "unknown option $1" ;;
        *)
            if [ "$command" != enable ] || [ -n "$folder" ]; then fail "unexpected argument $1"; fi
            folder=$1; shift ;;
    esac
done

entry="$(config_home)/autostart/noteria.desktop"

case "$command" in
    enable)
        folder=${folder:-${HOME:?HOME is not set}}
        absolute=$(absolute_folder "$folder") || fail "フォルダが見つかりません: $folder (no such folder)"
        if [ -n "$program" ]; then
            executable=$(absolute_program "$program") || fail "プログラムが見つかりません: $program (no such program)"
        else
            executable=$(default_program)
        fi
        mkdir -p -- "$(dirname -- "$entry")"
        temporary=$(mktemp "$(dirname -- "$entry")/.noteria.desktop.XXXXXX")
        trap 'rm -f -- "$temporary"' EXIT
        {
            printf '[Desktop Entry]\n'
            printf 'Type=Application\n'
            printf 'Name=ノテリア\n'
            printf 'Name[en]=Noteria\n'
            printf 'Comment=掲示板 (board.txt) をログオン時に表示します\n'
            printf 'Comment[en]=Shows the note in board.txt at log-on\n'
            printf 'Exec=%s\n' "$(escape_string "$(exec_argument "$executable")")"
            # Once the program is removed, the desktop skips the entry.
            printf 'TryExec=%s\n' "$(escape_string "$executable")"
            printf 'Path=%s\n' "$(escape_string "$absolute")"
            printf 'Icon=noteria\n'
            printf 'Terminal=false\n'
        } >"$temporary"
        chmod 644 "$temporary"
        mv -f -- "$temporary" "$entry"
        trap - EXIT
        echo "ログオン時に起動します: $entry"
        echo "Enabled at log-on: $executable in $absolute"
        ;;
    disable)
        if [ -e "$entry" ]; then
            rm -f -- "$entry"
            echo "ログオン時の起動をやめました / Disabled: $entry"
        else
            echo "ログオン時の起動は設定されていません / Not enabled: $entry"
        fi
        ;;
    status)
        if [ -e "$entry" ]; then
            echo "# $entry"
            cat -- "$entry"
        else
            echo "ログオン時の起動は設定されていません / Not enabled: $entry"
            exit 1
        fi
        ;;
    *)
        usage >&2
        exit 2
        ;;
esac
