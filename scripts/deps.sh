#!/usr/bin/env bash
# Installs the Debian packages that ノテリア needs, skipping what is already
# there. Runs apt-get as root, or through sudo. Works on Debian 12 and
# Debian 13: where the releases name a package differently, the name is
# chosen from what the package lists offer.
#
#   scripts/deps.sh [--package] [--tests] [--sanitizers] [--debootstrap] [PACKAGE...]
#
# Without an option: what building and running the program need (scripts/run.sh).
# --package      adds what building the Debian package needs (scripts/package.sh).
# --tests        adds what the tests of one build need: the desktop checks'
#                tools, the fonts the font dialog's tests look for, shellcheck,
#                the Japanese locale (ctest, and the fast inner loop).
# --sanitizers   adds clang and the sanitizer and libFuzzer runtime of that clang.
# --debootstrap  adds debootstrap, which makes the other release's system.
# PACKAGE...     further packages, for the scripts run by hand.
set -euo pipefail

package="" tests="" sanitizers="" debootstrap=""
extra=()
for argument in "$@"; do
    case $argument in
        --package) package=1 ;;
        --tests) tests=1 package=1 ;;
        --sanitizers) sanitizers=1 ;;
        --debootstrap) debootstrap=1 ;;
        -*) echo "unknown option: $argument" >&2; exit 2 ;;
        *) extra+=("$argument") ;;
    esac
done

sudo=()
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then
    sudo=(sudo)
fi
# Another package manager (an unattended upgrade right after boot) may hold
# the lock: wait for it rather than fail.
apt_wait=(-o DPkg::Lock::Timeout=600)

# What the package lists offer for the names that tell the releases apart,
# asked once (apt-cache takes seconds on a busy machine).
policy() { apt-cache policy cmake qt6-svg-plugins fonts-liberation 2>/dev/null; }
offered=$(policy)
# A machine whose package lists were never fetched knows no package at all.
if ! grep -q '^cmake:' <<<"$offered"; then
    "${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
    offered=$(policy)
fi
# The version offered for PACKAGE (one of the above), empty when none is.
candidate() {
    awk -v name="$1:" '/^[^ ]/ { current = ($1 == name) }
        current && $1 == "Candidate:" && $2 != "(none)" { print $2 }' <<<"$offered"
}

# Qt's SVG image and icon plug-ins: a package of their own since Qt 6.6
# (Debian 13), part of the SVG library before (Debian 12).
svg_plugins=libqt6svg6
[ -n "$(candidate qt6-svg-plugins)" ] && svg_plugins=qt6-svg-plugins
# Liberation 2 (metric-compatible with Arial): fonts-liberation2 on Debian 12,
# where fonts-liberation is still the old 1.x; Debian 13 ships 2.x as
# fonts-liberation and keeps fonts-liberation2 only as an empty transition.
liberation=fonts-liberation2
if dpkg --compare-versions "$(candidate fonts-liberation)" ge 1:2; then
    liberation=fonts-liberation
fi

# Groups of packages, installed one apt-get run a group: "what for|packages".
groups=(
    "the build tools|cmake ninja-build g++ pkg-config"
    "Qt and ICU|qt6-base-dev qt6-svg-dev $svg_plugins libicu-dev qt6-wayland qt6-translations-l10n"
    "the fonts the program shows|fonts-ipafont-gothic $liberation"
)
[ -n "$package" ] && groups+=("the Debian package's tools|dpkg-dev file")
if [ -n "$tests" ]; then
    groups+=(
        # desktop-file-validate, appstreamcli, the package linter, man (with
        # the Japanese locale the tests also run the program under).
        "the desktop checks|desktop-file-utils appstream lintian man-db locales"
        # An X server and xrandr to lay out its monitors, an accessibility
        # bus and its listener, a Wayland compositor with a screenshot tool.
        "the displays of the desktop checks|xvfb xauth x11-xserver-utils dbus at-spi2-core python3-pyatspi sway swaybg grim"
        # Symbol fonts (URW), which the font dialog must not offer, and
        # DejaVu Sans, which it must; qt6ct's proxy style for the settings
        # dialog's tabs; shellcheck for the shell scripts.
        "the tests' fonts, style and script checker|fonts-urw-base35 fonts-dejavu-core qt6ct shellcheck"
    )
fi
if [ -n "$sanitizers" ]; then
    # The runtime must be the one of the clang that `clang` stands for
    # (clang-14 on Debian 12, clang-19 on Debian 13).
    clang_major=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1)
    [ -n "$clang_major" ] || { echo "clang が見つかりません (apt-cache depends clang)" >&2; exit 1; }
    groups+=("clang and its sanitizers|clang libclang-rt-$clang_major-dev")
fi
[ -n "$debootstrap" ] && groups+=("debootstrap|debootstrap")
[ ${#extra[@]} -gt 0 ] && groups+=("further packages|${extra[*]}")

# What is installed of them, asked once: " NAME NAME ... ".
read -ra wanted <<<"$(printf '%s\n' "${groups[@]#*|}" | xargs)"
installed=" $({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null || true; } \
    | awk '$1 == "ii" { print $2 }' | xargs) "
# The groups with a package missing, each with only its missing packages.
todo=()
for group in "${groups[@]}"; do
    missing=()
    for name in ${group#*|}; do
        [[ $installed == *" $name "* ]] || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] || todo+=("${group%%|*}|${missing[*]}")
done
# The tests run the program under a Japanese locale too, which must be generated.
has_japanese_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }
need_locale=""
[ -n "$tests" ] && ! has_japanese_locale && need_locale=1
[ ${#todo[@]} -eq 0 ] && [ -z "$need_locale" ] && exit 0

if [ "$(id -u)" -ne 0 ] && [ ${#sudo[@]} -eq 0 ]; then
    echo "root で実行するか sudo を入れてください。Run as root or install sudo; missing: ${todo[*]#*|}" >&2
    exit 1
fi
if [ ${#todo[@]} -gt 0 ]; then
    "${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
    for group in "${todo[@]}"; do
        read -ra names <<<"${group#*|}"
        echo "== Installing ${group%%|*}: ${names[*]}"
        # apt's own summary of the group (how many packages, how many
        # megabytes) and a line a package as it is set up. The front end
        # is passed through sudo, which would drop it from the environment.
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_wait[@]}" install -y -q \
            --no-install-recommends -o Dpkg::Use-Pty=0 "${names[@]}" \
            | grep --line-buffered -E '^(Need to get|[0-9]+ upgraded|Setting up)' || [ "${PIPESTATUS[0]}" -eq 0 ]
    done
fi
if [ -n "$need_locale" ]; then
    echo "== Generating the locale ja_JP.UTF-8"
    "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
