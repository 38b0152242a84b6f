#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and starts it in an e-fed folder: the one named on the
# command line, or efed/ in the checkout, seeded with a sample e-fed on first use.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Only the program, which brings its browser module along: the tests,
# benchmarks and tools wait for scripts/test.sh.
GRX_BUILD_TARGETS=grx "$repo/scripts/setup.sh"

if [ $# -ge 1 ]; then
    folder="$1"
    mkdir -p "$folder"
else
    folder="$repo/efed"
    if [ ! -d "$folder" ]; then
        mkdir -p "$folder"
        cp "$repo"/sample-efed/* "$folder"/
    fi
fi

cd "$folder"
exec "$repo/build/grx"
