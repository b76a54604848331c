#!/usr/bin/env bash
# Times the overview of a 1 GiB file against cat, warm, for 16-bit stereo and 24-bit stereo and
# 6 channels (OVERVIEW_BENCH_LAYOUTS names others: 24x1 24x4 24x8 32x2 f32x2 8x2), and the UI
# thread's longest stall while it builds, from build folder $1. OVERVIEW_BENCH_PAIRS sets the
# number of pairs (5 by default).
set -euo pipefail
build="${1:-build}"
for program in overview_scan_bench overview_bench; do
  if [ ! -x "$build/bench/$program" ]; then
    echo "no $build/bench/$program" >&2
    exit 1
  fi
done
folder="$(mktemp -d "$(realpath "$build")/overview-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
pairs="${OVERVIEW_BENCH_PAIRS:-5}"
# shellcheck disable=SC2086  # the layouts are words
"$build/bench/overview_scan_bench" "$folder" "$pairs" ${OVERVIEW_BENCH_LAYOUTS:-16x2 24x2 24x6}
"$build/bench/overview_bench" "$folder" "$pairs"
