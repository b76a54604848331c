#!/usr/bin/env bash
# Times the window's list of 1,000 points as one is added, and its silence scan of a 1 GiB file
# against the engine's with the UI thread's longest stall, from build folder $1.
# MARKERS_BENCH_PAIRS sets the number of pairs (5 by default).
set -euo pipefail
build="${1:-build}"
program="$build/bench/markers_bench"
if [ ! -x "$program" ]; then
  echo "no $program" >&2
  exit 1
fi
folder="$(mktemp -d "$(realpath "$build")/markers-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
"$program" "$folder" "${MARKERS_BENCH_PAIRS:-5}"
