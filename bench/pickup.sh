#!/usr/bin/env bash
# Runs Pickup's benchmark from build folder $1: Pickup of 32 s of 96 kHz 24-bit stereo against
# a plain read of the same bytes (target: Pickup at most 50 ms).
set -euo pipefail
build="${1:-build}"
program="$build/bench/pickup_bench"
if [ ! -x "$program" ]; then
  echo "no pickup benchmark program in $build/bench" >&2
  exit 1
fi
echo "== $(basename "$program")"
"$program" --benchmark_min_time=0.5 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
