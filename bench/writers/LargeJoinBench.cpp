// The join of two 2.5 GiB files (an RF64 result past 4 GiB) against `cat` of both + `sync`, in
// alternating pairs with a warm page cache where it holds them; the median of the pairs' ratios
// is printed.
//   large_join_bench FOLDER [PAIRS]
// It needs about 15 GiB in FOLDER; every file it makes is deleted before it returns.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "join/JoinWriter.h"
#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint64_t kDataBytes = (uint64_t{5} << 29);  // 2.5 GiB

// A 48 kHz 24-bit stereo RIFF file of pseudo-random sample bytes, written as real bytes.
bool WriteWave(const std::string& path, uint64_t seed) {
    // The header alone, its sizes claiming the samples streamed after it.
    const std::vector<uint8_t> header = RiffBuilder()
                                            .Format(1, 2, 48000, 24)
                                            .DataSizeField(uint32_t(kDataBytes))
                                            .Data({})
                                            .RiffSizeField(uint32_t(36 + kDataBytes))
                                            .Bytes();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const auto write = [&](const void* data, uint32_t count) {
        return std::fwrite(data, 1, count, file) == count;
    };
    const bool ok = write(header.data(), uint32_t(header.size())) &&
                    WriteNoise(kDataBytes, seed, write);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_join_bench FOLDER [PAIRS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string a = dir + "/a.wav", b = dir + "/b.wav", joined = dir + "/joined.wav",
                      copy = dir + "/copy.wav";
    const auto removeAll = [&] {
        for (const std::string& path : {a, b, joined, copy}) unlink(path.c_str());
    };
    if (!WriteWave(a, 88172645463325252ull) || !WriteWave(b, 7) || !Shell("sync")) {
        std::fprintf(stderr, "large_join_bench: could not make the files in %s\n", dir.c_str());
        removeAll();
        return 1;
    }
    const std::string settle = "sync -f '" + dir + "'";
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double cat = 0, join = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                cat = Seconds([&] {
                    return Shell("cat '" + a + "' '" + b + "' > '" + copy + "' && sync '" + copy +
                                 "'");
                });
                unlink(copy.c_str());
            } else {
                join = Seconds([&] {
                    return JoinWaveChecked(nullptr, joined.c_str(), a.c_str(), b.c_str(), false,
                                           nullptr)
                        .Ok();
                });
                unlink(joined.c_str());
            }
            Shell(settle);
        }
        std::printf("  pair %d: join %.2f s, cat + sync %.2f s\n", i + 1, join, cat);
        ratios.push_back(join / cat);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("large_join_bench: two 2.5 GiB files into RF64, %d alternating pairs\n", pairs);
    std::printf("  join past 4 GiB (vs cat + sync)      %.3f  (target <= 0.8)\n",
                ratios[ratios.size() / 2]);
    removeAll();
    return 0;
}
