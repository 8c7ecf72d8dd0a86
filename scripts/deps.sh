#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ノテリア need,
# skipping what is already there. Runs apt-get as root, or through sudo.
# Works on Debian 12 and Debian 13: where the releases name a package
# differently, the name is chosen from what the package lists offer.
#
#   scripts/deps.sh [--sanitizers] [PACKAGE...]
#
# --sanitizers adds clang and the sanitizer and libFuzzer runtime of that clang.
set -euo pipefail

sanitizers=""
extra=()
for argument in "$@"; do
    case $argument in
        --sanitizers) sanitizers=1 ;;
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

# The version the package lists offer for PACKAGE, empty when they offer none.
candidate() {
    apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" && $2 != "(none)" { print $2 }'
}
# A machine whose package lists were never fetched knows no package at all.
if [ -z "$(candidate cmake)" ]; then
    "${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
fi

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

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 "$svg_plugins" qt6-translations-l10n libicu-dev
    fonts-ipafont-gothic "$liberation" locales
    desktop-file-utils appstream dpkg-dev file
    # The desktop checks: the package linter, an accessibility bus and its
    # listener, an X server and a Wayland compositor with a screenshot tool.
    lintian man-db xvfb xauth dbus at-spi2-core python3-pyatspi sway swaybg grim qt6-wayland
    # The settings dialog's tabs are tested under qt6ct's proxy style too.
    qt6ct
    # The shell scripts are checked by shellcheck.
    shellcheck
)
if [ -n "$sanitizers" ]; then
    # The runtime must be the one of the clang that `clang` stands for
    # (clang-14 on Debian 12, clang-19 on Debian 13).
    clang_major=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1)
    [ -n "$clang_major" ] || { echo "clang が見つかりません (apt-cache depends clang)" >&2; exit 1; }
    packages+=(clang "libclang-rt-$clang_major-dev")
fi
packages+=("${extra[@]}")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
# The tests also run the program under a Japanese locale, which must be generated.
has_japanese_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }
[ ${#missing[@]} -eq 0 ] && has_japanese_locale && exit 0

if [ "$(id -u)" -ne 0 ] && [ ${#sudo[@]} -eq 0 ]; then
    echo "これらのパッケージが必要です (root で実行するか sudo を入れてください): ${missing[*]}" >&2
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
has_japanese_locale || "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
