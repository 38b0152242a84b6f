#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Xvfb with the Orca screen reader, walks it through
# the boxes a screen reader user meets (orca-drive.py: the Continue Career
# message, Save Arena and Delete Arena, the Singles Match warning) and prints
# what Orca spoke, taken from its debug output, then checks that each box's
# text was spoken word for word. Installs Orca, Xvfb and xdotool when
# missing (as root). Usage: scripts/orca-check.sh [GRX_BINARY]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
grx="${1:-$repo/build/grx}"
[ -x "$grx" ] || { echo "no program at $grx: build it first (scripts/setup.sh)" >&2; exit 1; }

packages=(orca speech-dispatcher xvfb xdotool dbus-daemon at-spi2-core python3-pyatspi)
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
cleanup() {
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
export DISPLAY=":$(head -n1 "$work/display")"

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
    timeout 120 /usr/bin/python3 "$DRIVER" >"$WORK/marks.log" || status=$?
    sleep 1
    kill "$grx_pid" "$orca_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    exit "$status"
' 2>"$work/bus.log" || { echo "the walk through the boxes failed:" >&2; cat "$work/marks.log" "$work/bus.log" "$work/grx.log" >&2; exit 1; }

# What Orca spoke, in order.
grep "SPEECH OUTPUT: '" "$work/orca.out" | sed -E "s/^.*SPEECH OUTPUT: '(.*)' ?\{'established.*$/\1/" >"$work/spoken.txt" || true
echo "--- Orca spoke:"
cat "$work/spoken.txt"
echo "---"

status=0
while IFS= read -r text; do
    # Orca speaks words: blanks before and after the text are not heard.
    text="$(echo "$text" | sed -E 's/^ +| +$//g')"
    if grep -qF -- "$text" "$work/spoken.txt"; then
        echo "spoken: \"$text\""
    else
        echo "NOT SPOKEN: \"$text\""
        status=1
    fi
done <<'TEXTS'
This Career is not operational yet,it is just a showcase demo.
Are you sure you want to add this Arena, (1)yes, (2)No
Arena Filename:
Your Arena is saved
Are you sure you want to delete that arena, Yes(1), No(2)?
Please select a arena to delete!
 Please make sure you selected a person from each box!
TEXTS
exit "$status"
