#!/usr/bin/env bash
# Times the writers against cp + sync on a 1 GiB file, from build folder $1.
# WRITER_BENCH_PAIRS sets the number of alternating pairs (15 by default).
set -euo pipefail
build="${1:-build}"
program="$build/bench/writer_bench"
if [ ! -x "$program" ]; then
  echo "no $program" >&2
  exit 1
fi
folder="$(mktemp -d "${TMPDIR:-/tmp}/writer-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
"$program" "$folder" "${WRITER_BENCH_PAIRS:-15}"
