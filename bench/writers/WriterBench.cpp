// Whole-file throughput of the window's writers (SplitWave, JoinWave) against the shell's copy of
// the same bytes, `cp` + `sync` or `cat` + `sync`, on a 512 MiB 44.1 kHz 16-bit stereo file with
// a warm page cache. Each measurement is a pair of runs in alternating order; the median of the
// pairs' ratios is printed with the number of pairs.
//   writer_bench FOLDER [PAIRS]
// Every file it makes lives in FOLDER and is deleted before it returns.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint32_t kRate = 44100, kAlign = 4;

// A wave file of `dataBytes` pseudo-random sample bytes and a small chunk after them, written
// as real bytes (no holes).
bool WriteWave(const std::string& path, uint32_t dataBytes, uint64_t seed) {
    const uint32_t trailing = 8 + 16;
    // The header alone, its sizes claiming the samples and the chunk streamed after it.
    const std::vector<uint8_t> header = RiffBuilder()
                                            .Format(1, 2, kRate, 16)
                                            .DataSizeField(dataBytes)
                                            .Data({})
                                            .RiffSizeField(4 + 24 + 8 + dataBytes + trailing)
                                            .Bytes();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const auto write = [&](const void* data, uint32_t count) {
        return std::fwrite(data, 1, count, file) == count;
    };
    const char tail[] = "mcTK\x10\0\0\0trailing bytes!!";
    const bool ok = write(header.data(), uint32_t(header.size())) &&
                    WriteNoise(dataBytes, seed, write) && write(tail, trailing);
    return std::fclose(file) == 0 && ok;
}

// Reads the file once so that its pages are cached.
bool Warm(const std::string& path) { return Shell("cat '" + path + "' > /dev/null"); }

bool CopyAndSync(const std::string& from, const std::string& to) {
    return Shell("cp '" + from + "' '" + to + "' && sync '" + to + "'");
}

bool CatAndSync(const std::string& first, const std::string& second, const std::string& to) {
    return Shell("cat '" + first + "' '" + second + "' > '" + to + "' && sync '" + to + "'");
}

// The floor of an in-place divide: the cut itself and its sync.
bool CutAndSync(const std::string& path, uint64_t size) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ftruncate(fd, off_t(size)) == 0 && fsync(fd) == 0;
    close(fd);
    return ok;
}

// Runs `pairs` pairs of (baseline, operation), alternating which goes first; the baseline writes
// `baselineTarget`, deleted after it, and `prepare` and `clean` run untimed around each run of
// the operation, `beforeEach` (when given) before each run of either. After each run the
// filesystem is synced untimed, so that neither run pays for the other's deletions (the
// discards of freed blocks go out with the next journal commit).
double MedianRatio(int pairs, const std::function<bool()>& baseline,
                   const std::string& baselineTarget, const std::function<bool()>& prepare,
                   const std::function<bool()>& operation, const std::function<void()>& clean,
                   const std::function<bool()>& beforeEach = nullptr) {
    const std::string settle =
        "sync -f '" + baselineTarget.substr(0, baselineTarget.rfind('/')) + "'";
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double copy = 0, op = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if (beforeEach && !beforeEach()) std::exit(1);
            if ((turn == 0) == (i % 2 == 0)) {
                copy = Seconds(baseline);
                unlink(baselineTarget.c_str());
            } else {
                if (!prepare()) std::exit(1);
                op = Seconds(operation);
                clean();
            }
            Shell(settle);
        }
        ratios.push_back(op / copy);
    }
    return Median(ratios);
}

int Split(const std::string& source, uint32_t point, uint32_t total, const std::string& first,
          bool discardFirst, const std::string& second, bool discardSecond, int overwrite) {
    char a[260] = {}, b[260] = {};
    first.copy(a, 259);
    second.copy(b, 259);
    SplitOutput outputs[2] = {{0, point, a, discardFirst}, {point, total, b, discardSecond}};
    return SplitWave(nullptr, source.c_str(), outputs, 2, overwrite);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: writer_bench FOLDER [PAIRS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 15;
    const uint32_t dataBytes = (1u << 29) - 64, total = dataBytes / kAlign, half = total / 2;
    const std::string src = dir + "/source.wav", copy = dir + "/copy.wav", a = dir + "/a.wav",
                      b = dir + "/b.wav", joined = dir + "/joined.wav", work = dir + "/work.wav",
                      small = dir + "/small.wav";
    const auto removeAll = [&] {
        for (const std::string& path : {src, copy, a, b, joined, work, small}) unlink(path.c_str());
    };
    if (!WriteWave(src, dataBytes, 88172645463325252ull) || !WriteWave(small, 4096, 7) ||
        !Split(src, half, total, a, false, b, false, 0) || !Warm(src) || !Warm(a) || !Warm(b)) {
        std::fprintf(stderr, "writer_bench: could not make the test files in %s\n", dir.c_str());
        removeAll();
        return 1;
    }
    const auto nothing = [] { return true; };
    const auto drop = [](const std::string& path) { return [path] { unlink(path.c_str()); }; };
    const auto copySource = [&] { return CopyAndSync(src, copy); };
    std::printf(
        "writer_bench: 512 MiB 44.1 kHz 16-bit stereo, median of (writer time / baseline time) "
        "over %d alternating pairs\n",
        pairs);

    const std::string pa = dir + "/pa.wav", pb = dir + "/pb.wav";
    const double divide = MedianRatio(
        pairs, copySource, copy, nothing,
        [&] { return Split(src, half, total, pa, false, pb, false, 0); },
        [&] { unlink(pa.c_str()), unlink(pb.c_str()); });
    std::printf("  divide, both parts (vs cp + sync)    %.3f  (target <= 0.8)\n", divide);

    // Another program has left 512 MiB unwritten on the same filesystem before each run: the
    // divide should wait for its own bytes only, as cp + sync does.
    const std::string other = dir + "/other.wav";
    const auto otherUnwritten = [&] {
        // The previous one's freed blocks are settled first, as after every run.
        unlink(other.c_str());
        return Shell("sync -f '" + dir + "'") && WriteWave(other, dataBytes, 5);
    };
    const double divideBusy = MedianRatio(
        pairs, copySource, copy, nothing,
        [&] { return Split(src, half, total, pa, false, pb, false, 0); },
        [&] { unlink(pa.c_str()), unlink(pb.c_str()); }, otherUnwritten);
    unlink(other.c_str());
    std::printf("  divide beside 512 MiB unwritten      %.3f  (another program's, before both "
                "runs)\n",
                divideBusy);

    const double join = MedianRatio(
        pairs, [&] { return CatAndSync(a, b, copy); }, copy, nothing,
        [&] { return JoinWave(nullptr, joined.c_str(), a.c_str(), b.c_str(), 0) == 1; },
        drop(joined));
    std::printf("  join (vs cat + sync)                 %.3f  (target <= 0.8)\n", join);

    // The source to cut is a fresh synced copy each time (not timed).
    const double cut = MedianRatio(
        pairs, copySource, copy, [&] { return CopyAndSync(src, work) && Warm(work); },
        [&] { return Split(work, half, total, work, false, b + ".unused", true, 1); }, drop(work));
    // What the kernel alone takes to cut the same file at the same point and sync it: on ext4
    // with discard, freeing half a gigabyte of extents is most of an in-place divide.
    const uint64_t cutAt = 44 + uint64_t{half} * kAlign + 24;  // header, first part, trailing
    const double floor = MedianRatio(
        pairs, copySource, copy, [&] { return CopyAndSync(src, work) && Warm(work); },
        [&] { return CutAndSync(work, cutAt); }, drop(work));
    std::printf("  divide in place, first part only     %.3f  (target <= 0.2; ftruncate + fsync "
                "alone %.3f)\n",
                cut, floor);

    // Against cp of the second file's samples alone: half the source.
    const double extend = MedianRatio(
        pairs, [&] { return CopyAndSync(b, copy); }, copy, [&] { return CopyAndSync(small, work); },
        // The output is the first file itself: a rename over another name would make the run
        // pay for deleting the file it replaces.
        [&] { return JoinWave(nullptr, work.c_str(), work.c_str(), b.c_str(), 1) == 1; },
        drop(work));
    std::printf("  join in place (vs cp of the second)  %.3f  (target <= 1.1)\n", extend);

    removeAll();
    return 0;
}
