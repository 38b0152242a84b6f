# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real program under a private X server
# with the accessibility bus (test_atspi.sh, scripts/orca-check.sh).

# start_xvfb WORK GEOMETRY: starts Xvfb on a free display of its own, noted
# in WORK/display, and exports DISPLAY; sets xvfb_pid for the caller's cleanup.
start_xvfb() {
    local work="$1" geometry="$2"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034 # read by the sourcing script's cleanup
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# private_desktop WORK: a fresh home, runtime folder and e-fed folder under
# WORK, and a program that always talks to the accessibility bus, on X, with
# no session bus of the caller's.
private_desktop() {
    local work="$1"
    mkdir -p "$work/efed" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home/.local/share"
    export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
}
