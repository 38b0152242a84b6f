#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package grx_<version>_<arch>.deb in the checkout: a
# Release build in build-package/ with Debian's hardening flags, packed by
# CPack, then checked with lintian. Installs what it needs and is missing.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The build's packages, and the packaging tools.
GRX_SETUP_ONLY=1 "$repo/scripts/setup.sh" dpkg-dev fakeroot lintian file

build="$repo/build-package"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DCMAKE_STRIP="$repo/packaging/strip.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# Only what goes into the package; the program brings the browser module
# along when Qt WebEngine is there.
cmake --build "$build" -j"${GRX_JOBS:-$(nproc)}" --target grx grx_docs

# Owned by root in the package whoever builds it.
(cd "$build" && fakeroot cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/grx_*.deb | head -1)"
cp "$deb" "$repo/"
deb="$repo/$(basename "$deb")"
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Depends Recommends
# On a Wayland session without an X server the program needs Qt's Wayland platform.
dpkg-deb --field "$deb" Recommends | grep -qw qt6-wayland || { echo "FAIL: the package does not recommend qt6-wayland" >&2; exit 1; }
# Errors and warnings fail the script; informational tags are shown.
lintian --display-info --fail-on error,warning "$deb"
