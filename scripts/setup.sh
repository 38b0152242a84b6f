#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs and is missing, then configures and builds
# into build/ (with GRX_SETUP_ONLY set, only installs; with GRX_BUILD_TARGETS
# set, builds only those targets). Run by run.sh, test.sh, test-sanitized.sh
# and package.sh. GRX_JOBS sets how many compilers (and, in test.sh and
# test-sanitized.sh, tests) run at once (default: one a core).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# trash-cli is the trash client the delete tests check against; xvfb,
# dbus-daemon, at-spi2-core and python3-pyatspi run the program under a real X
# server with the accessibility bus, for the test that reads what a screen
# reader finds; openssl makes the certificate of the browser's https test;
# weston and qt6-wayland run it under a headless Wayland compositor; fusefat
# and dosfstools make and mount the FAT drive (a USB stick) the delete and
# save tests run on, as the kernel may have no FAT driver. pkg-config and
# libfontconfig-dev link fontconfig, which the program reads ahead at its
# start.
packages=(cmake g++ make pkg-config qt6-base-dev libfontconfig-dev qt6-webengine-dev fonts-liberation
          desktop-file-utils appstream file
          trash-cli xvfb dbus-daemon at-spi2-core python3-pyatspi openssl weston qt6-wayland fusefat dosfstools)
# Further packages a caller needs, given as arguments (bench.sh: an X server
# and /usr/bin/time; package.sh: the packaging tools).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "These packages are missing. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

[ -n "${GRX_SETUP_ONLY:-}" ] && exit 0
# Under CI every compiler warning is an error.
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
targets=()
for t in ${GRX_BUILD_TARGETS:-}; do
    targets+=(--target "$t")
done
cmake --build "$repo/build" -j"${GRX_JOBS:-$(nproc)}" "${targets[@]}"
