#!/usr/bin/env bash
# Times a split and joins of a file with a million labelled cue points through marrowcleft-cli
# from build folder $1, each within 2 s. CUE_BENCH_PAIRS sets the number of pairs (3 by default).
set -euo pipefail
build="${1:-build}"
program="$build/bench/cue_bench"
cli="$(cd "$build" && pwd)/marrowcleft-cli"
for needed in "$program" "$cli"; do
  [ -x "$needed" ] || { echo "no $needed" >&2; exit 1; }
done
folder="$(mktemp -d "${TMPDIR:-/tmp}/cue-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
"$program" "$cli" "$folder" "${CUE_BENCH_PAIRS:-3}"
