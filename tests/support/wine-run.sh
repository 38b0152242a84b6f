#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one QtTest program for Windows under Wine and prints its report. The
# standard output of a program run through Wine reaches no pipe here, so the
# report goes to a file (-o FILE,txt), printed once the program ends. The exit
# status is the program's. Wine's prefix, display and search path come from
# the caller (scripts/windows.sh test).
set -uo pipefail
program="$1"
shift
# Wine hands a Windows program none of the caller's QT_* variables (they are
# meant for the system's own Qt), but gives it WINEQT_* as QT_*: so the
# platform the test names (offscreen) is passed on that way.
for name in $(compgen -e); do
    [[ "$name" == QT_* ]] && export "WINE$name=${!name}"
done
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Run from the report's folder, so that its name needs no Windows form.
(cd "$dir" && wine "$program" "$@" -o report.txt,txt)
status=$?
# The report has Windows line ends; the log check reads Unix lines.
tr -d '\r' <"$dir/report.txt" 2>/dev/null || echo "no report from $program (exit status $status)"
exit "$status"
