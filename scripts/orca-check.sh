#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Xvfb, with the openbox window manager and the Orca
# screen reader, and walks it with the keyboard alone (orca-drive.py): Tab,
# Return and typed answers from the main window to the Continue Career
# message, Save Arena and Delete Arena, and the Singles Match warning. Then
# prints what Orca spoke in each step, taken from its debug output, and checks
# that each box's text was spoken once, word for word. Fails when a text is
# not spoken so, or when the keyboard does not get there. Installs Orca,
# Xvfb, openbox and xdotool when missing (as root).
# Usage: scripts/orca-check.sh [GRX_BINARY]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
grx="${1:-$repo/build/grx}"
[ -x "$grx" ] || { echo "no program at $grx: build it first (scripts/setup.sh)" >&2; exit 1; }

# The test packages (Xvfb, the accessibility bus, pyatspi) and the reader's own.
GRX_SETUP_ONLY=1 "$repo/scripts/setup.sh" orca speech-dispatcher openbox x11-utils xdotool
# shellcheck source=../tests/atspi/xsession.sh
. "$repo/tests/atspi/xsession.sh"

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "${ORCA_CHECK_KEEP:-}" ]; then echo "kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024x24

# A window manager gives the focus to each new window and back to the one
# below when a window closes, and closes the active window on Alt+F4.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

private_desktop "$work"
# Three wrestlers and one referee for the lists of Singles Match (the names
# orca-drive.py expects).
cp "$repo"/sample-efed/{blaze,marauder,moretti}.wre "$repo/sample-efed/tanner.ref" "$work/efed/"
export GRX="$grx" DRIVER="$repo/scripts/orca-drive.py" WORK="$work"

cd "$work/efed"
dbus-run-session -- bash -c '
    orca --replace --debug-file="$WORK/orca.out" >"$WORK/orca.log" 2>&1 &
    orca_pid=$!
    sleep 3
    "$GRX" >"$WORK/grx.log" 2>&1 &
    grx_pid=$!
    status=0
    timeout 180 /usr/bin/python3 "$DRIVER" >"$WORK/marks.log" || status=$?
    sleep 1
    kill "$grx_pid" "$orca_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    exit "$status"
' 2>"$work/bus.log" || walk=$?

# What Orca spoke in each step of the walk, and whether each text was heard.
status=0
/usr/bin/python3 "$repo/scripts/orca-drive.py" --check "$work/marks.log" "$work/orca.out" || status=1
if [ "${walk:-0}" -ne 0 ]; then
    echo "the walk through the boxes failed:" >&2
    cat "$work/marks.log" "$work/bus.log" "$work/grx.log" >&2
    status=1
fi
exit "$status"
