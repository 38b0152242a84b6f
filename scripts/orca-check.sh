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

packages=(orca speech-dispatcher xvfb openbox x11-utils xdotool dbus-daemon at-spi2-core python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Install first: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "${ORCA_CHECK_KEEP:-}" ]; then echo "kept: $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A window manager gives the focus to each new window and back to the one
# below when a window closes, and closes the active window on Alt+F4.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

mkdir -p "$work/efed" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home/.local/share"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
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
