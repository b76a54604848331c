#!/usr/bin/env bash
# Times clone-or-copy of a 1 GiB span, then the writers on a 1 GiB wave file, on a loop-mounted
# XFS image with reflink and on the build folder's filesystem, from build folder $1. Needs root
# for the mount; without it, or without mkfs.xfs or loop devices, it says so and measures nothing.
# CLONE_BENCH_PAIRS sets the number of alternating pairs (5 by default).
set -euo pipefail
build="${1:-build}"
program="$build/bench/clone_bench"
if [ ! -x "$program" ]; then
  echo "no $program" >&2
  exit 1
fi
folder="$(mktemp -d "$(realpath "$build")/clone-bench.XXXXXX")"
cleanup() {
  if mountpoint -q "$folder/xfs"; then umount "$folder/xfs"; fi
  rm -rf "$folder"
}
trap cleanup EXIT
mkdir "$folder/xfs" "$folder/plain"
# The image is sparse: it takes on disk only what the runs write into it.
if ! { [ "$(id -u)" = 0 ] && truncate -s 4G "$folder/xfs.img" &&
       mkfs.xfs -q -m reflink=1 "$folder/xfs.img" &&
       mount -o loop "$folder/xfs.img" "$folder/xfs"; } 2>/dev/null; then
  echo "clone_bench: skipped, could not loop-mount an XFS image (needs root, mkfs.xfs, loop devices)"
  exit 0
fi
"$program" "$folder/xfs" "$folder/plain" "${CLONE_BENCH_PAIRS:-5}"
"$build/bench/clone_writers_bench" "$folder/xfs" "$folder/plain" "${CLONE_BENCH_PAIRS:-5}"
