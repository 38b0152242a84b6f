#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house checks CI runs beside the tests: every C++ source formatted as
# .clang-format says, every shell script clean under shellcheck, and the whole
# tree built with its warnings as errors by gcc and by clang, each as a Debug
# and as a Release build, into build-check/<compiler>-<type>/ (kept, so a
# later run builds only what changed). The test build (gcc, RelWithDebInfo)
# makes its warnings errors under CI too.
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
# no system header anywhere else in src/.
posix_headers='unistd|fcntl|dirent|pwd|grp|dlfcn|signal|csignal|poll|spawn|termios|sched|pthread|semaphore|'
posix_headers+='libgen|glob|fnmatch|ftw|syslog|utime|utmpx?|strings|netdb|link|elf|mntent|wordexp|iconv|'
posix_headers+='sys/[^>]*|netinet/[^>]*|arpa/[^>]*|linux/[^>]*|windows|winbase|io|direct|shlobj|shellapi'
if outside="$(git ls-files -- src | grep -vE '^src/files/(posix|windows)/' | grep -E '\.(cpp|h)$' |
    xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<(${posix_headers})(\.h)?>" --)"; then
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

# Supported routes only: no library symbol looked up by name nor library
# opened by hand (the browser module loads through QPluginLoader), and the
# program keeps the HOME it was started with.
if git grep -nE '\b(dlsym|dlopen)\b|<dlfcn\.h>|(qputenv|setenv|putenv)\("HOME"' -- src; then
    echo "check: src/ looks a symbol up by name, opens a library or changes HOME (above)" >&2
    status=1
fi

for compiler in gcc clang; do
    cxx=g++
    [ "$compiler" = clang ] && cxx=clang++
    for type in Debug Release; do
        dir="$repo/build-check/$compiler-${type,,}"
        if ! CXX="$cxx" cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE="$type" \
            -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null ||
            ! cmake --build "$dir" -j"${GRX_JOBS:-$(nproc)}"; then
            echo "check: the $type build with $compiler failed" >&2
            status=1
        fi
    done
done

exit "$status"
