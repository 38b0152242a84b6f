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
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Run from the report's folder, so that its name needs no Windows form.
(cd "$dir" && wine "$program" "$@" -o report.txt,txt)
status=$?
cat "$dir/report.txt" 2>/dev/null || echo "no report from $program (exit status $status)"
exit "$status"
