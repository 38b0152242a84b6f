#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Strips a binary for the package as Debian's own tools do: the symbols, and
# the compiler's notes (.comment, .note) that nothing reads at run time.
set -euo pipefail
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
