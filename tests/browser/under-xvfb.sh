#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command under a private X server of its own, on the xcb platform,
# so that the program draws with OpenGL as on a desktop, and on a session bus
# of its own, as a desktop session has one: without it, libdbus (where
# dbus-x11 is installed) would start a bus for the display and note it under
# the home, in ~/.dbus.
# Usage: under-xvfb.sh COMMAND...
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../atspi/xsession.sh
. "$here/../atspi/xsession.sh"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024x24
export QT_QPA_PLATFORM=xcb
# Built with AddressSanitizer, the program connects to X through
# libxkbcommon-x11, which hands strndup counted names without a closing NUL:
# strict string checks would take that for an overflow in the library.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
unset WAYLAND_DISPLAY
dbus-run-session -- "$@"
