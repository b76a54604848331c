#!/usr/bin/env bash
# Times the overview of a 1 GiB file against cat, warm, and the UI thread's longest stall while
# it builds, from build folder $1. OVERVIEW_BENCH_PAIRS sets the number of pairs (5 by default).
set -euo pipefail
build="${1:-build}"
program="$build/bench/overview_bench"
if [ ! -x "$program" ]; then
  echo "no $program" >&2
  exit 1
fi
folder="$(mktemp -d "$(realpath "$build")/overview-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
"$program" "$folder" "${OVERVIEW_BENCH_PAIRS:-5}"
