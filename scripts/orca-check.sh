#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Xvfb, with the openbox window manager and the Orca
# screen reader, and walks it with the keyboard alone (orca-drive.py): Tab,
# Return, Down and typed answers from the main window to the Continue Career
# message; in Arenas into the "Arena Name" box, then Save Arena and Delete
# Arena; in Singles Match the first Down in "Wrestler 1" (three files) and in
# "Referee" (one), and the warning. Then prints what Orca spoke in each step,
# taken from its debug output, and checks that each expected text (a box's
# text, a whole box's text, the chosen entry) was spoken once, word for word,
# that a filled box's text is not spoken twice as Tab comes to it, and that
# nothing is said of its selection ("Text unselected.") as Tab leaves it.
# Fails when a text is not spoken so, or when the keyboard does not get there.
# Installs Orca, Xvfb, openbox and xdotool when missing (as root).
#
# A good neighbour: Orca runs on a session bus of its own, in a PID namespace
# of its own where one can be had (as root, or in a user namespace), so that
# it neither sees nor ends another Orca of the user; it is never started with
# --replace. Speech goes to a speech-dispatcher of the script's own, whose
# one output module makes no sound, so that no sound server is needed; it is
# ended with the walk, and everything in the namespace ends with it.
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
# Speech-dispatcher's configuration for the walk, in the private home where
# a speech-dispatcher started on demand would look too: one output module,
# the generic one, whose synthesis command makes no sound; audio through
# libao to its null driver, which opens no device and needs no sound server;
# and no other server started on demand.
speechd="$HOME/.config/speech-dispatcher"
mkdir -p "$speechd/modules"
cat >"$speechd/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "null" "sd_generic" "null.conf"
DefaultModule null
LanguageDefaultModule "en" "null"
DisableAutoSpawn
CONF
echo "default_driver=null" >"$HOME/.libao"
cat >"$speechd/modules/null.conf" <<'CONF'
GenericExecuteSynth "true"
AddVoice "en" "MALE1" "null"
DefaultVoice "null"
CONF

# Orca will not start beside another Orca of the same user (it looks for one
# by name): in a PID namespace of its own it sees only its own processes, and
# all of them end with the namespace.
namespace=()
if unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    namespace=(unshare --pid --fork --mount-proc --kill-child)
elif unshare --user --map-root-user --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    namespace=(unshare --user --map-root-user --pid --fork --mount-proc --kill-child)
elif pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "another Orca runs for this user, and no PID namespace can be made to run one beside it" >&2
    exit 1
fi

export GRX="$grx" DRIVER="$repo/scripts/orca-drive.py" WORK="$work" SPEECHD_CONF="$speechd"
cd "$work/efed"
"${namespace[@]}" dbus-run-session -- bash -c '
    set -u
    speech-dispatcher --run-single --timeout 0 --config-dir "$SPEECHD_CONF" --log-dir "$WORK" ${SPEECHD_LOG_LEVEL:+-l "$SPEECHD_LOG_LEVEL"} \
        --communication-method unix_socket --socket-path default >"$WORK/speechd.log" 2>&1 &
    speechd_pid=$!
    orca_pid=""
    grx_pid=""
    # Each is asked to end, and made to after five seconds.
    finish() {
        local pid
        for pid in $grx_pid $orca_pid $speechd_pid; do
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -KILL "$pid" 2>/dev/null || true
        done
        wait 2>/dev/null || true
    }
    trap finish EXIT
    socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
    for _ in $(seq 200); do
        [ -S "$socket" ] && break
        sleep 0.05
    done
    [ -S "$socket" ] || { echo "speech-dispatcher did not start" >&2; cat "$WORK/speechd.log" >&2; exit 1; }
    orca --debug-file="$WORK/orca.out" >"$WORK/orca.log" 2>&1 &
    orca_pid=$!
    /usr/bin/python3 "$DRIVER" --wait-for-orca || { cat "$WORK/orca.log" >&2; exit 1; }
    "$GRX" >"$WORK/grx.log" 2>&1 &
    grx_pid=$!
    status=0
    timeout 180 /usr/bin/python3 "$DRIVER" >"$WORK/marks.log" || status=$?
    sleep 1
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
