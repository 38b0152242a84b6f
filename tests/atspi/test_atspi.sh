#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb on its own session bus with the
# accessibility bus, in a fresh e-fed folder, and reads what the
# accessibility tree exposes of its boxes (read_boxes.py). Exits 77 (skipped)
# only when the machine lacks the tools.
# Usage: test_atspi.sh GRX_BINARY
set -euo pipefail

grx="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3
# shellcheck source=xsession.sh
. "$here/xsession.sh"

for tool in Xvfb dbus-run-session dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing" >&2
        exit 77
    fi
done
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: python3-pyatspi is missing" >&2
    exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3. The
# screen is small, so that a long message is taller than it.
start_xvfb "$work" 640x480x24
private_desktop "$work"
# Lists of one and of two entries for Singles Match (read_boxes.py expects these).
for f in a.wre b.wre only.ref; do
    printf 'A\r\n' >"$work/efed/$f"
done
# Built with AddressSanitizer, the program connects to X through
# libxkbcommon-x11, which hands strndup counted names without a closing NUL:
# strict string checks would take that for an overflow in the library.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

# One session bus for the program and the reader; the accessibility bus and
# its registry start on demand from it.
export GRX="$grx" READER="$here/read_boxes.py" PYTHON="$python" LOG="$work/grx.log"
cd "$work/efed"
status=0
timeout 60 dbus-run-session -- bash -c '
    "$GRX" >"$LOG" 2>&1 &
    grx_pid=$!
    status=0
    timeout 40 "$PYTHON" "$READER" || status=$?
    kill "$grx_pid" 2>/dev/null || true
    wait "$grx_pid" 2>/dev/null || true
    if grep -q "Sanitizer\|runtime error:" "$LOG"; then
        status=1
    fi
    if [ "$status" -ne 0 ]; then
        echo "--- the program said:"
        cat "$LOG"
    fi
    exit "$status"
' 2>"$work/bus.log" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/bus.log" >&2
fi
exit "$status"
