#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program with its benchmarks and runs them headless. Each line
# prints a figure, the floor measured in the same run, and their ratio.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The start-up figure is taken under a private X server.
"$repo/scripts/setup.sh" xvfb time

export QT_QPA_PLATFORM=offscreen
for bench in bench_lists bench_reads bench_writes bench_idle; do
    "$repo/build/bench/$bench"
done
# The program's start: the main window beside a bare window, then the browser window.
env -u QT_QPA_PLATFORM "$repo/bench/browser/run.sh"
