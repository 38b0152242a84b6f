#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the desktop icons (data/icons/) and a screenshot of every window
# (docs/screenshots/) from the real windows, offscreen with fixed fonts.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 QT_FONT_DPI=96 LC_ALL=C.UTF-8 TZ=UTC
"$repo/build/grx-render" icons "$repo/data/icons/hicolor"
"$repo/build/grx-render" screenshots "$repo/docs/screenshots"
echo "Pictures written to data/icons/hicolor/ and docs/screenshots/."
