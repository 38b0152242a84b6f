#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program with its benchmarks and runs them headless. Each line
# prints a figure, the floor measured in the same run, and their ratio.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
for bench in bench_lists bench_reads bench_writes bench_idle; do
    "$repo/build/bench/$bench"
done
# The program's start, with and without the browser window.
"$repo/bench/browser/run.sh"
