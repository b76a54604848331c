#!/usr/bin/env bash
# Runs the waveform view's benchmark programs from build folder $1.
set -euo pipefail
build="${1:-build}"
found=0
for program in "$build"/bench/view_*_bench; do
  [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" --benchmark_min_time=0.2
done
if [ "$found" = 0 ]; then
  echo "no view benchmark programs in $build/bench" >&2
  exit 1
fi
