#!/usr/bin/env bash
# Times marrowcleft-cli from build folder $1 against cp + sync and cat + sync on a 1 GiB file,
# in alternating pairs on the same machine, and prints the median ratio of each pair: a split
# into 2 and into 10 parts (with and without verification), a join of 10 files, and info of a
# 4 GiB sparse file. CLI_BENCH_PAIRS sets the number of pairs (5 by default).
set -euo pipefail
build="${1:-build}"
cli="$(cd "$build" && pwd)/marrowcleft-cli"
pairs="${CLI_BENCH_PAIRS:-5}"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 1; }
source "$(dirname "$0")/pairs.bash"
folder="$(mktemp -d "${TMPDIR:-/tmp}/cli-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# 1 GiB of 48 kHz 24-bit stereo noise.
frames=$(noise_wave src.wav 2)

split_points() {  # $1 parts → "--at" list in frames
    local n=$1 list="" i
    for ((i = 1; i < n; i++)); do list+="${list:+,}$(( frames * i / n ))f"; done
    echo "$list"
}

for n in 2 10; do
    at=$(split_points $n)
    ratio "split into $n, verified / cp+sync" "cp src.wav out/copy.wav && sync" \
        "'$cli' split src.wav --at $at -o out --quiet"
    ratio "split into $n, --no-verify / cp+sync" "cp src.wav out/copy.wav && sync" \
        "'$cli' split src.wav --at $at -o out --quiet --no-verify"
done

mkdir -p parts && "$cli" split src.wav --at "$(split_points 10)" -o parts --quiet --no-verify
ratio "join of 10, verified / cat+sync" "cat parts/*.wav > out/all.wav && sync" \
    "'$cli' join parts/*.wav -o out/all.wav --quiet"
ratio "join of 10, --no-verify / cat+sync" "cat parts/*.wav > out/all.wav && sync" \
    "'$cli' join parts/*.wav -o out/all.wav --quiet --no-verify"
rm -rf parts

# info reads the header only: a 4 GiB sparse file costs what a small one costs.
sox -n -r 48000 -c 2 -b 24 head.wav trim 0 0 2>/dev/null
python3 - <<'PY'
import struct
data = 0xFFFFFF00
head = open("head.wav", "rb").read()
at = head.find(b"data")
head = bytearray(head[:at + 8])
head[4:8] = struct.pack("<I", len(head) - 8 + data); head[at + 4:at + 8] = struct.pack("<I", data)
with open("big.wav", "wb") as f:
    f.write(head); f.truncate(len(head) + data)
PY
t=()
for ((p = 0; p < pairs; p++)); do t+=("$(timed "$cli" info big.wav)"); done
printf '%-34s %s ms (median of %d)\n' "info of a 4 GiB file" \
    "$(printf '%s\n' "${t[@]}" | median | awk '{printf "%.2f", $1 / 1e6}')" "$pairs"
