#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dpkg-shlibdeps for the package's Depends, as CPack runs it: every binary
# but the browser's engine module, whose libraries (Qt WebEngine) are only
# recommended, since the program runs without them.
set -euo pipefail
args=()
for a in "$@"; do
    [[ $a == */grx-webengine.so ]] || args+=("$a")
done
exec dpkg-shlibdeps "${args[@]}"
