#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every target for SECONDS each (default 600) with libFuzzer, built
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/.
# Each starts from its seed corpus in fuzz/corpus/<target>/; new inputs go to
# build-fuzz/corpus/<target>/, and a failing input to fuzz/findings/<target>/
# (add it to the seed corpus once mended, so it stays a test).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift || true
GRX_SETUP_ONLY=1 "$repo/scripts/setup.sh"
if ! command -v clang++ >/dev/null || [ ! -e "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang libclang-rt-dev
    else
        echo "Install clang and libFuzzer first: sudo apt-get install clang libclang-rt-dev" >&2
        exit 1
    fi
fi

CXX=clang++ CC=clang cmake -S "$repo" -B "$repo/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGRX_FUZZ=ON -DGRX_SANITIZE=ON -DBUILD_TESTING=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    read -r -a targets < <(sed -n 's/^set(GRX_FUZZ_TARGETS \(.*\))$/\1/p' "$repo/fuzz/CMakeLists.txt")
fi
cmake --build "$repo/build-fuzz" -j"${GRX_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${targets[@]}"; do
    work="$repo/build-fuzz/corpus/$t"
    findings="$repo/fuzz/findings/$t"
    mkdir -p "$work" "$findings"
    echo "== $t: ${seconds}s"
    if ! "$repo/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$repo/fuzz/corpus/$t" \
        > "$repo/build-fuzz/fuzz-$t.log" 2>&1; then
        echo "   FOUND a failing input: see $findings/ and build-fuzz/fuzz-$t.log"
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$repo/build-fuzz/fuzz-$t.log" | sed 's/^/   /'
done
exit "$status"
