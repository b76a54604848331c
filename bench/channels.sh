#!/usr/bin/env bash
# Times marrowcleft-cli channels from build folder $1 on a 1 GiB 8-channel 24-bit file, into 8
# mono files, against cp + sync of the same bytes, in alternating pairs, and prints the median
# ratio of each pair; then, side by side against the same baseline, sox remix (one run per
# channel) and ffmpeg -af pan (one run, eight outputs) writing the same 8 files, and interleave
# of the 8 files back into one. CHANNELS_BENCH_PAIRS sets the number of pairs (5 by default).
set -euo pipefail
build="${1:-build}"
cli="$(cd "$build" && pwd)/marrowcleft-cli"
pairs="${CHANNELS_BENCH_PAIRS:-5}"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 1; }
source "$(dirname "$0")/pairs.bash"
folder="$(mktemp -d "${TMPDIR:-/tmp}/channels-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# 1 GiB of 48 kHz 24-bit noise in 8 channels.
noise_wave src.wav 8 >/dev/null

copy="cp src.wav out/copy.wav && sync"
ratio "channels into 8, verified / cp+sync" "$copy" "'$cli' channels src.wav -o out --quiet"
ratio "channels into 8, --no-verify / cp+sync" "$copy" \
    "'$cli' channels src.wav -o out --quiet --no-verify"
ratio "sox remix, 8 runs / cp+sync" "$copy" \
    'for k in 1 2 3 4 5 6 7 8; do sox src.wav out/src-$k.wav remix $k; done && sync'
pan=""
for k in 1 2 3 4 5 6 7 8; do pan+=" -af 'pan=mono|c0=c$((k - 1))' -c:a pcm_s24le out/src-$k.wav"; done
ratio "ffmpeg -af pan, 8 outputs / cp+sync" "$copy" "ffmpeg -v error -i src.wav$pan && sync"

mkdir -p mono && "$cli" channels src.wav -o mono --quiet --no-verify
ratio "interleave of 8, verified / cp+sync" "$copy" \
    "'$cli' interleave mono/src-{FL,FR,FC,LFE,BL,BR,SL,SR}.wav -o out/all.wav --quiet"
rm -rf mono
