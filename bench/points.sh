#!/usr/bin/env bash
# Times the silence scan of a 1 GiB file against cat, warm, and marrowcleft-cli's points
# --silence against ffmpeg's silencedetect, from build folder $1. POINTS_BENCH_PAIRS sets the
# number of pairs (5 by default).
set -euo pipefail
build="${1:-build}"
program="$build/bench/silence_bench"
cli="$build/marrowcleft-cli"
for needed in "$program" "$cli"; do
  if [ ! -x "$needed" ]; then
    echo "no $needed" >&2
    exit 1
  fi
done
folder="$(mktemp -d "$(realpath "$build")/points-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
"$program" "$folder" "$(realpath "$cli")" "${POINTS_BENCH_PAIRS:-5}"
