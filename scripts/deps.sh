#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ノテリア need,
# skipping what is already there. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n libicu-dev
    fonts-ipafont-gothic fonts-liberation2 locales
    desktop-file-utils appstream dpkg-dev file
    # The desktop checks: the package linter, an accessibility bus and its
    # listener, an X server and a Wayland compositor with a screenshot tool.
    lintian man-db xvfb xauth dbus at-spi2-core python3-pyatspi sway swaybg grim qt6-wayland
    # The settings dialog's tabs are tested under qt6ct's proxy style too.
    qt6ct
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
# The tests also run the program under a Japanese locale, which must be generated.
has_japanese_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }
[ ${#missing[@]} -eq 0 ] && has_japanese_locale && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "これらのパッケージが必要です (root で実行するか sudo を入れてください): ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # Another package manager (an unattended upgrade right after boot) may hold
    # the lock: wait for it rather than fail.
    apt_wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
has_japanese_locale || "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
