#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house checks CI runs beside the tests: every C++ source formatted as
# .clang-format says, every shell script clean under shellcheck, and the whole
# tree built with clang into build-clang/ with its warnings as errors (the
# test build, with gcc, makes gcc's warnings errors under CI).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
GRX_SETUP_ONLY=1 scripts/setup.sh clang clang-format shellcheck

status=0
mapfile -t sources < <(git ls-files -- src tests bench fuzz tools | grep -E '\.(cpp|h)$')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "check: these sources are not formatted; run: clang-format -i <file>" >&2
    status=1
fi

mapfile -t scripts < <(git ls-files | while read -r f; do
    case "$f" in
        *.sh | .ci/run) echo "$f" ;;
    esac
done)
if ! shellcheck -S warning "${scripts[@]}"; then
    echo "check: shellcheck found the problems above" >&2
    status=1
fi

CXX=clang++ cmake -S "$repo" -B "$repo/build-clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$repo/build-clang" -j"${GRX_JOBS:-$(nproc)}" || status=1

exit "$status"
