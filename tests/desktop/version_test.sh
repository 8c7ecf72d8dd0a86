#!/usr/bin/env bash
# shellcheck disable=SC2015  # pass only prints: "CHECK && pass || fail" is an if-then-else here
# One version for the whole program: the one of project() in CMakeLists.txt.
# The program's texts, the package and the manual pages take it from the
# build; the files kept by hand because they hold the history must name it
# in their newest entry: the Debian changelog and the AppStream releases.
# The Debian package's version is VERSION~debNNu1 on Debian NN, with an entry
# of its own on top of the changelog it installs.
# Usage: version_test.sh VERSION PACKAGING_DIR GENERATED_PACKAGING_DIR PACKAGE_VERSION PACKAGE_CHANGELOG
source "$(dirname "$0")/common.sh"
version=$1
packaging=$2
generated=$3
package_version=$4
package_changelog=$5
[ -n "$version" ] || abort "no version given"

# "noteria (VERSION) unstable; urgency=medium": the first line is the newest entry.
expect_equal "changelog, newest entry" "$version" \
    "$(sed -n '1s/^noteria (\([^)]*\)) .*/\1/p' "$packaging/changelog")"

# The package's version and its changelog, newest entry first.
# shellcheck disable=SC1091  # the release at hand's
release=$(. /etc/os-release && [ "$ID" = debian ] && echo "${VERSION_ID:-}") || release=""
entries=$(sed -n 's/^noteria (\([^)]*\)) .*/\1/p' "$package_changelog" | xargs)
if [ -n "$release" ]; then
    expect_equal "package version on Debian $release" "$version~deb${release}u1" "$package_version"
    expect_equal "package changelog, the release's entry above the newest" "$package_version $version" \
        "$(echo "$entries" | cut -d' ' -f1-2)"
else
    expect_equal "package version" "$version" "$package_version"
    expect_equal "package changelog, newest entry" "$version" "${entries%% *}"
fi
if command -v dpkg-parsechangelog >/dev/null; then
    expect_equal "package changelog as dpkg reads it" "$package_version" \
        "$(dpkg-parsechangelog -l "$package_changelog" -S Version)"
fi

# AppStream lists the releases newest first (appstreamcli checks the order).
metainfo=("$packaging"/*.metainfo.xml)
expect_equal "metainfo, newest release" "$version" \
    "$(grep -o '<release [^>]*version="[^"]*"' "${metainfo[0]}" | head -1 | sed 's/.*version="\([^"]*\)"/\1/')"

# The manual pages as CMake filled them in: the header line, and the
# --version answer in the program's own page.
for page in noteria.1 noteria-autostart.1 ja/noteria.1 ja/noteria-autostart.1; do
    expect_equal "man/$page header" "noteria $version" \
        "$(sed -n '1s/^\.TH [^"]*"[^"]*" "\([^"]*\)".*/\1/p' "$generated/man/$page")"
done
for page in noteria.1 ja/noteria.1; do
    grep -qF "\"ノテリア $version\"" "$generated/man/$page" && pass "man/$page names ノテリア $version" \
        || fail "man/$page does not name ノテリア $version"
done

end_checks
