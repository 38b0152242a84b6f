#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on the Wayland platform under a weston of its own
# (headless backend, its own runtime folder and socket), then ends that
# weston by its process id; the test runs on a session bus of its own, as in a
# desktop session, so that nothing starts one for it. Exit status 77 (skipped) where weston or Qt's
# Wayland platform is not installed.
set -uo pipefail
check_log="$1"
shift

command -v weston >/dev/null || { echo "SKIP: weston is missing (package weston)" >&2; exit 77; }
plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
[ -e "$plugins/platforms/libqwayland-generic.so" ] ||
    { echo "SKIP: Qt's Wayland platform is missing (package qt6-wayland)" >&2; exit 77; }

runtime="$(mktemp -d)"
chmod 700 "$runtime"
weston_pid=
finish() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    rm -rf "$runtime"
}
trap finish EXIT

socket=grx-test
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --no-config --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 200); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -S "$runtime/$socket" ]; then
    echo "FAIL: weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi

# No input method: the headless weston has no seat, and Qt's Wayland input
# method then crashes as a focused line edit draws its cursor.
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none \
    dbus-run-session -- bash "$check_log" "$@"
