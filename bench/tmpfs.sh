#!/usr/bin/env bash
# Times marrowcleft-cli from build folder $1 where the filesystem makes looking for holes dear:
# splits of 1 GiB into 2, 10 and 100 parts on tmpfs (with and without verification) against cp
# there, and a verified in-place cut of 1 GiB on disk, not in the page cache, against truncate +
# sync of the same file (its fsync, so that what other programs left unwritten does not count);
# 48 kHz 24-bit stereo with bext before its samples and LIST after them. Prints the median ratio
# of alternating pairs. TMPFS_BENCH_PAIRS sets the pairs (5), TMPFS_BENCH_TMPFS the tmpfs folder
# (/dev/shm), TMPFS_BENCH_PARTS the part counts ("2 10 100").
set -euo pipefail
build="${1:-build}"
cli="$(cd "$build" && pwd)/marrowcleft-cli"
pairs="${TMPFS_BENCH_PAIRS:-5}"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 1; }
source "$(dirname "$0")/pairs.bash"
memory="$(mktemp -d "${TMPFS_BENCH_TMPFS:-/dev/shm}/tmpfs-bench.XXXXXX")"
disk="$(mktemp -d "${TMPDIR:-/tmp}/tmpfs-bench.XXXXXX")"
trap 'rm -rf "$memory" "$disk"' EXIT

# The source: fmt, a bext of 602 bytes, 1 GiB of samples (random bytes), a LIST INFO after them.
frames=$(( (1 << 30) / 6 ))
python3 - "$frames" "$memory/src.wav" <<'PY'
import os, struct, sys
frames, path = int(sys.argv[1]), sys.argv[2]
data = frames * 6
def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
fmt = chunk(b"fmt ", struct.pack("<HHIIHH", 1, 2, 48000, 48000 * 6, 6, 24))
bext = chunk(b"bext", b"bench source".ljust(602, b"\0"))
info = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"tmpfs bench\0"))
head = fmt + bext + b"data" + struct.pack("<I", data)
riff = b"RIFF" + struct.pack("<I", 4 + len(head) + data + len(info)) + b"WAVE"
with open(path, "wb") as f:
    f.write(riff + head)
    block = os.urandom(1 << 20)
    for _ in range(data >> 20): f.write(block)
    f.write(block[: data & ((1 << 20) - 1)])
    f.write(info)
PY

split_points() {  # $1 parts → "--at" list in frames
    local n=$1 list="" i
    for ((i = 1; i < n; i++)); do list+="${list:+,}$(( frames * i / n ))f"; done
    echo "$list"
}

cd "$memory"
for n in ${TMPFS_BENCH_PARTS:-2 10 100}; do
    at=$(split_points "$n")
    ratio "tmpfs: split into $n, verified / cp" "cp src.wav out/copy.wav" \
        "'$cli' split src.wav --at $at -o out --quiet"
    ratio "tmpfs: split into $n, --no-verify / cp" "cp src.wav out/copy.wav" \
        "'$cli' split src.wav --at $at -o out --quiet --no-verify"
done
rm -rf out

# The cut keeps the first half: the file is copied to disk afresh, synced and dropped from the
# page cache before each run, as a recording on disk is.
cd "$disk"
half=$(( 44 + 610 + frames / 2 * 6 + 32 ))
fresh="cp '$memory/src.wav' cut.wav && sync cut.wav && python3 -c \
'import os; f = os.open(\"cut.wav\", os.O_RDONLY); os.posix_fadvise(f, 0, 0, os.POSIX_FADV_DONTNEED)'"
ratio_prepared "disk: in-place cut, verified / truncate+sync" \
    "$fresh" "truncate -s $half cut.wav && sync cut.wav" \
    "'$cli' split cut.wav --at $(( frames / 2 ))f --in-place --keep 1 --quiet"
