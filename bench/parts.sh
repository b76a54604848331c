#!/usr/bin/env bash
# Times splits into many parts with marrowcleft-cli from build folder $1, in alternating pairs on
# the same machine, and prints the median ratio of each pair: the time per part of a split of a
# 10 s file (48 kHz 24-bit stereo) into 1,000, 3,000 and 10,000 parts against its split into 100
# (1× is flat), and a verified split of 1 GiB into 1,000 parts against cp + sync. Then the splits
# whose journal lists many parts: 3,000 under a folder path of 200 characters, 10,000 under 40,
# and 60,000 with names of 249 characters (a journal of about 17 MB). With BEFORE set to another
# build folder, the same splits are also timed against its program (ours / its; the 60,000 parts
# with ours only: the program before took minutes over them). PARTS_BENCH_PAIRS sets the number of
# pairs (5 by default).
set -euo pipefail
build="${1:-build}"
cli="$(cd "$build" && pwd)/marrowcleft-cli"
pairs="${PARTS_BENCH_PAIRS:-5}"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 1; }
before=""
if [ -n "${BEFORE:-}" ]; then before="$(cd "$BEFORE" && pwd)/marrowcleft-cli"; fi
source "$(dirname "$0")/pairs.bash"
folder="$(mktemp -d "${TMPDIR:-/tmp}/parts-bench.XXXXXX")"
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# The time per part of `ours` (into $2 parts) over that of `base` (into $3 parts), in pairs.
per_part() {  # name, parts of ours, parts of base, base command, our command
    local name=$1 ourParts=$2 baseParts=$3 base=$4 ours=$5 r=()
    for ((p = 0; p < pairs; p++)); do
        rm -rf out; mkdir out
        local b o
        b=$(timed bash -c "$base"); rm -rf out; mkdir out
        o=$(timed bash -c "$ours")
        r+=("$(awk -v o="$o" -v b="$b" -v n="$ourParts" -v m="$baseParts" \
            'BEGIN {printf "%.3f", (o / n) / (b / m)}')")
    done
    printf '%-40s %s× (median of %d pairs: %s)\n' "$name" \
        "$(printf '%s\n' "${r[@]}" | median)" "$pairs" "${r[*]}"
}

sox -n -r 48000 -c 2 -b 24 short.wav synth 10 sine 440
split_every() {  # program, parts → a split of short.wav into that many parts, in out/
    echo "'$1' split short.wav --every $(( 480000 / $2 ))f -o out --quiet"
}
for n in 1000 3000 10000; do
    per_part "split into $n / into 100, per part" "$n" 100 \
        "$(split_every "$cli" 100)" "$(split_every "$cli" "$n")"
done
if [ -n "$before" ]; then
    for n in 1000 3000 10000; do
        per_part "before: split into $n / into 100, per part" "$n" 100 \
            "$(split_every "$before" 100)" "$(split_every "$before" "$n")"
    done
    for n in 100 1000 3000 10000; do
        ratio "split into $n, ours / before" "$(split_every "$before" "$n")" \
            "$(split_every "$cli" "$n")"
    done
fi

# 1 GiB of 48 kHz 24-bit stereo noise.
frames=$(noise_wave src.wav 2)
every=$(( frames / 1000 + 1 ))f
ratio "1 GiB into 1000, verified / cp+sync" "cp src.wav out/copy.wav && sync" \
    "'$cli' split src.wav --every $every -o out --quiet"
if [ -n "$before" ]; then
    ratio "1 GiB into 1000, verified, ours / before" \
        "'$before' split src.wav --every $every -o out --quiet && sync" \
        "'$cli' split src.wav --every $every -o out --quiet && sync"
fi
rm -f src.wav

# A folder path of `length` characters, made under this folder.
deep_folder() {  # length
    local path="$folder/" length=$1
    while (( ${#path} + 101 < length )); do path+="$(printf 'd%.0s' {1..100})/"; done
    path+="$(printf 'e%.0s' $(seq 1 $(( length - ${#path} ))))"
    mkdir -p "$path" && echo "$path"
}
for program in "$cli" ${before:+"$before"}; do
    for case in "3000 200" "10000 40"; do
        read -r n length <<<"$case"
        where=$(deep_folder "$length")
        label="$n parts under a path of ${#where}"
        [ "$program" = "$cli" ] || label+=" (before)"
        if message=$("$program" split short.wav --every $(( 480000 / n ))f -o "$where" --quiet 2>&1); then
            printf '%-40s written (%d files)\n' "$label" "$(ls "$where" | wc -l)"
        else
            printf '%-40s failed: %s\n' "$label" "$message"
        fi
        rm -rf "$where"
    done
done

long=$(printf 'n%.0s' $(seq 1 240))
mkdir -p many
t0=$(now)
if message=$("$cli" split short.wav --every 8f -o many --name "{n}$long.wav" --quiet 2>&1); then
    printf '%-40s written (%d files, %.1f s)\n' "60000 parts with names of 249" \
        "$(ls many | wc -l)" "$(awk -v t="$(( $(now) - t0 ))" 'BEGIN {print t / 1e9}')"
else
    printf '%-40s failed: %s\n' "60000 parts with names of 249" "$message"
fi
rm -rf many
