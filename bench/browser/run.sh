#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the program's start without and with the browser window: each mode of
# bench_startup runs several times under /usr/bin/time; prints the median wall
# time and peak memory of each, and their ratio to the floor (a bare Qt window)
# timed in the same run. The platform is offscreen unless QT_QPA_PLATFORM says
# otherwise (run under xvfb-run for a real X server).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench="$repo/build/bench_startup"
runs="${RUNS:-7}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake --build "$repo/build" --target bench_startup -j4 >/dev/null

# The program keeps its launch counter in the working folder: run in a scratch one.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() { # label, arguments...
    local label="$1"; shift
    local walls=() peaks=() line=""
    for _ in $(seq "$runs"); do
        local start end out
        start=$(date +%s%N)
        out=$(/usr/bin/time -f "time_peak_kb=%M" "$bench" "$@" 2>&1 >"$scratch/out" | grep time_peak_kb || true)
        end=$(date +%s%N)
        walls+=($(((end - start) / 1000000)))
        peaks+=("${out#time_peak_kb=}")
        line=$(cat "$scratch/out")
    done
    local wall peak
    wall=$(printf '%s\n' "${walls[@]}" | median)
    peak=$(printf '%s\n' "${peaks[@]}" | median)
    echo "$label $wall $peak $line"
}

echo "platform: $QT_QPA_PLATFORM, median of $runs runs"
floor=$(measure floor floor)
rows=("$floor" "$(measure main main)" "$(measure main-sharing-contexts-at-start main --share-contexts-at-start)"
      "$(measure browser browser)")
floor_wall=$(echo "$floor" | awk '{print $2}')
floor_peak=$(echo "$floor" | awk '{print $3}')
printf '%-30s %9s %7s %12s %7s  %s\n' run wall_ms ratio peak_rss_kb ratio "figures of the last run"
for row in "${rows[@]}"; do
    read -r label wall peak rest <<<"$row"
    printf '%-30s %9s %7s %12s %7s  %s\n' "$label" "$wall" \
        "$(awk -v a="$wall" -v b="$floor_wall" 'BEGIN {printf "%.2f", a / b}')" "$peak" \
        "$(awk -v a="$peak" -v b="$floor_peak" 'BEGIN {printf "%.2f", a / b}')" "${rest#* }"
done
