#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the program's start. First "start to main window mapped" beside its
# floor, a bare window with one label mapped: the two are started in turn for
# ROUNDS rounds, the floor first in one round and the program first in the
# next, so that a busy machine slows both alike; prints both medians and the
# median of the rounds' ratios, for the whole process and from main() on. Then the start with the browser window, RUNS
# times under /usr/bin/time, with its wall time and peak memory beside the
# floor's. Runs under a private Xvfb server when one is installed and
# QT_QPA_PLATFORM is not set, else on the platform QT_QPA_PLATFORM names
# (offscreen when none).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench="$repo/build/bench_startup"
rounds="${ROUNDS:-41}"
runs="${RUNS:-7}"
cmake --build "$repo/build" --target bench_startup -j4 >/dev/null

# The program keeps its launch counter in the working folder: run in a scratch one.
scratch="$(mktemp -d)"
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch"
mkdir -m 700 runtime
export XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C

platform="${QT_QPA_PLATFORM:-}"
if [ -z "$platform" ] && command -v Xvfb >/dev/null; then
    # The server writes its display number once it takes connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$scratch/display" ] && break
        sleep 0.05
    done
    DISPLAY=":$(tr -d '\n' <"$scratch/display")"
    export DISPLAY
    platform=xcb
    where="Xvfb $DISPLAY"
else
    platform="${platform:-offscreen}"
    where="$platform"
fi
export QT_QPA_PLATFORM="$platform"

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One run of bench_startup with the given arguments: the wall milliseconds of
# the whole process, and the milliseconds from its main() to the window mapped.
run() {
    local start="$EPOCHREALTIME" out
    out=$("$bench" "$@" 2>/dev/null)
    local end="$EPOCHREALTIME"
    awk -v a="$start" -v b="$end" -v out="$out" \
        'BEGIN {sub(/.*mapped_ms=/, "", out); printf "%.2f %s\n", (b - a) * 1000, out}'
}

# One untimed run of each, so that both start from a warm disk cache.
run floor >/dev/null
run main >/dev/null
rows=()
for round in $(seq "$rounds"); do
    if ((round % 2)); then
        f=$(run floor)
        m=$(run main)
    else
        m=$(run main)
        f=$(run floor)
    fi
    rows+=("$f $m")
done
med() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{print $c}' | median; }
ratio() { printf '%s\n' "${rows[@]}" | awk -v f="$1" -v m="$2" '{printf "%.4f\n", $m / $f}' | median; }
echo "platform: $where; $rounds rounds, the floor and the program in turn"
printf '%-44s %9s ms   floor (a bare window with one label) %9s ms   ratio %5.2f\n' \
    "start to main window mapped, whole process" "$(med 3)" "$(med 1)" "$(ratio 1 3)" \
    "start to main window mapped, from main()" "$(med 4)" "$(med 2)" "$(ratio 2 4)"

measure() { # label, arguments...
    local label="$1"
    shift
    local walls=() peaks=() line=""
    for _ in $(seq "$runs"); do
        local start end out
        start="$EPOCHREALTIME"
        out=$(/usr/bin/time -f "time_peak_kb=%M" "$bench" "$@" 2>&1 >"$scratch/out" | grep time_peak_kb || true)
        end="$EPOCHREALTIME"
        walls+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f\n", (b - a) * 1000}')")
        peaks+=("${out#time_peak_kb=}")
        line=$(cat "$scratch/out")
    done
    local wall peak
    wall=$(printf '%s\n' "${walls[@]}" | median)
    peak=$(printf '%s\n' "${peaks[@]}" | median)
    echo "$label $wall $peak $line"
}

echo
echo "median of $runs runs each, beside the floor's"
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
