#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program and fails it when the program or Qt logs a line that
# is not on the short list of known, harmless lines of the offscreen platform.
# QtTest's own report lines (results, totals, failure details) are not logs.
set -uo pipefail

allowed=(
    '^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '
    '^This plugin does not support raise\(\)$'
    '^This plugin does not support propagateSizeHints\(\)$'
    '^This plugin does not support grabbing the (keyboard|mouse)$'
    # The browser engine, run as root (without its sandbox) and offscreen.
    '^Sandboxing disabled by user\.$'
    '^No suitable graphics backend found$'
    # Wine's own server, started by whichever Windows test came first, writes
    # into that test's log when a folder watch ends as a change comes in.
    '^no inode matches [0-9]+$'
)

out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || exit "$status"

# A test's log lines as QtTest shows them ("QWARN  : Test::case() text"), or
# bare lines written outside a test function. A failure's place is
# "   Loc: [FILE(LINE)]" on Linux and "FILE(LINE) : failure location" on Windows.
report='^(PASS   :|FAIL!  :|XFAIL  :|XPASS  :|SKIP   :|BPASS  :|BFAIL  :|BXPASS :|BXFAIL :|BSKIP  :|RESULT :|Totals:|Config:|\*{9} |   |$|[^ ].*\([0-9]+\) : failure location$)'
logs="$(printf '%s\n' "$out" | grep -Ev "$report" ||
        true)"
logs+=$'\n'"$(printf '%s\n' "$out" | grep -E '^(QWARN  |QDEBUG |QINFO  |QCRITICAL|QSYSTEM|QFATAL ):' |
               sed -E 's/^[A-Z]+ *: [^ (]+\(([^)]*)\) //' || true)"
logs="$(printf '%s\n' "$logs" | grep -Ev '^(QWARN  |QDEBUG |QINFO  |QCRITICAL|QSYSTEM|QFATAL ):' | grep -v '^$' || true)"
for pattern in "${allowed[@]}"; do
    logs="$(printf '%s\n' "$logs" | grep -Ev "$pattern" || true)"
done
if [ -n "$logs" ]; then
    echo "FAIL: unexpected log lines:"
    printf '%s\n' "$logs"
    exit 1
fi
exit 0
