#!/usr/bin/env bash
# Times the window's divide and join of a 512 MiB file against cp + sync and cat + sync (the
# divide also while another program's bytes wait to be written), its in-place divide and join,
# and a join past 4 GiB against cat + sync, from build folder $1.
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
# The join past 4 GiB needs about 15 GiB of room; LARGE_JOIN_PAIRS pairs (3 by default).
"$build/bench/large_join_bench" "$folder" "${LARGE_JOIN_PAIRS:-3}"
