# Helpers the shell benchmarks share (sourced, not run): nanoseconds, a command's time, the
# median of numbers, the median ratio of a command to its baseline over $pairs pairs run in
# alternation (after a setup of the caller's before each run, or in a folder `out` emptied before
# each run), and a 1 GiB wave file of noise.

now() { date +%s%N; }
# Nanoseconds that the command takes; its output is dropped, a failure ends the benchmark.
timed() { local t0; t0=$(now); "$@" >/dev/null || exit 1; echo $(( $(now) - t0 )); }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

ratio_prepared() {  # name, setup command (not timed, before each run), baseline, our command
    local name=$1 setup=$2 base=$3 ours=$4 r=()
    for ((p = 0; p < pairs; p++)); do
        local b o
        bash -c "$setup" || exit 1
        b=$(timed bash -c "$base")
        bash -c "$setup" || exit 1
        o=$(timed bash -c "$ours")
        r+=("$(awk -v o="$o" -v b="$b" 'BEGIN {printf "%.3f", o / b}')")
    done
    printf '%-40s %s× (median of %d pairs: %s)\n' "$name" \
        "$(printf '%s\n' "${r[@]}" | median)" "$pairs" "${r[*]}"
}

ratio() {  # name, baseline command, our command
    ratio_prepared "$1" "rm -rf out && mkdir out" "$2" "$3"
}

noise_wave() {  # file, channels → about 1 GiB of 48 kHz 24-bit random bytes; prints its frames
    sox -n -r 48000 -c "$2" -b 24 "$1.head.wav" trim 0 0 2>/dev/null
    python3 - "$1" "$2" <<'PY'
import os, struct, sys
path, channels = sys.argv[1], int(sys.argv[2])
frames = (1 << 30) // (3 * channels); data = frames * 3 * channels
head = open(path + ".head.wav", "rb").read()
at = head.find(b"data")
head = bytearray(head[:at + 8]); head[4:8] = struct.pack("<I", len(head) - 8 + data)
head[at + 4:at + 8] = struct.pack("<I", data)
with open(path, "wb") as f:
    f.write(head)
    block = os.urandom(1 << 20)
    for _ in range(data >> 20): f.write(block)
    f.write(block[: data & ((1 << 20) - 1)])
print(frames)
PY
    rm -f "$1.head.wav"
}
