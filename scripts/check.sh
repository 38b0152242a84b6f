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

# Every call to the system goes through the file layer's platform part:
# no system header anywhere else in src/. (The font set-up in
# src/ui/controls.cpp keeps <dlfcn.h> until it moves to Qt's own calls.)
posix_headers='unistd|fcntl|dirent|pwd|grp|dlfcn|signal|csignal|poll|spawn|termios|sched|pthread|semaphore|'
posix_headers+='libgen|glob|fnmatch|ftw|syslog|utime|utmpx?|strings|netdb|link|elf|mntent|wordexp|iconv|'
posix_headers+='sys/[^>]*|netinet/[^>]*|arpa/[^>]*|linux/[^>]*|windows|winbase|io|direct|shlobj|shellapi'
if outside="$(git ls-files -- src | grep -vE '^src/files/(posix|windows)/' | grep -E '\.(cpp|h)$' |
    xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<(${posix_headers})(\.h)?>" -- |
    grep -vE '^src/ui/controls\.cpp:[0-9]+:#include <dlfcn\.h>$')"; then
    echo "check: a system header outside the file layer's platform part (src/files/posix/, src/files/windows/):" >&2
    echo "$outside" >&2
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
