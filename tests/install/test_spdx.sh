#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project opens with its licence (after a #! line).
set -euo pipefail
cd "$1"
missing=0
while IFS= read -r f; do
    head -n 2 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || { echo "no SPDX line: $f"; missing=1; }
done < <(git ls-files | grep -E '(\.cpp|\.h|\.sh|CMakeLists\.txt)$|^\.ci/run$')
[ "$missing" -eq 0 ] && echo "spdx: every source file names its licence"
exit "$missing"
