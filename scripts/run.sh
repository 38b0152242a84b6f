#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and starts it in an e-fed folder: the one named on the
# command line, or efed/ in the checkout, seeded with a sample e-fed on first use.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/scripts/setup.sh"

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
