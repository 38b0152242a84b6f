#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and runs every test headless.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$repo/build" --output-on-failure -j"${GRX_JOBS:-$(nproc)}"
