// The writers on a 1 GiB wave file (stereo 16-bit, 44-byte header), against
// `cp --reflink=never` + `sync` of the same file in the same folder: the window's divide in two
// (at a frame whose samples lie on a block boundary, where both parts clone, and at one where
// part 2 must be copied), and a 10-part split with alignment and verification as the command
// line runs it. Each figure is the median over alternating pairs of (writer time / cp time).
//   clone_writers_bench REFLINK_FOLDER PLAIN_FOLDER [PAIRS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "divide/SplitWriter.h"
#include "tests/support/RiffBuilder.h"
#include "write/BatchWrite.h"

namespace {

constexpr uint64_t kDataBytes = uint64_t{1} << 30;
constexpr uint32_t kFrames = uint32_t(kDataBytes / 4);

bool WriteSource(const std::string& path) {
    // The header alone, its sizes claiming the samples streamed after it.
    const std::vector<uint8_t> header = RiffBuilder()
                                            .Format(1, 2, 48000, 16)
                                            .DataSizeField(uint32_t(kDataBytes))
                                            .Data({})
                                            .RiffSizeField(uint32_t(36 + kDataBytes))
                                            .Bytes();
    File file = File::CreateAlways(path.c_str());
    const auto write = [&](const void* data, uint32_t count) { return file.Write(data, count); };
    return file.IsOpen() && write(header.data(), uint32_t(header.size())) &&
           WriteNoise(kDataBytes, 88172645463325252ull, write) && file.Sync();
}

std::string PartPath(const std::string& dir, int i) {
    return dir + "/part" + std::to_string(i) + ".wav";
}

void Clean(const std::string& dir) {
    Shell("rm -f '" + dir + "'/part*.wav '" + dir + "/copy.wav' && sync -f '" + dir +
          "/source.wav'");
}

bool Divide(const std::string& dir, uint32_t at) {
    std::vector<char> first(kPathBufferBytes), second(kPathBufferBytes);
    PartPath(dir, 1).copy(first.data(), kMaxPathChars);
    PartPath(dir, 2).copy(second.data(), kMaxPathChars);
    SplitOutput outputs[2] = {{0, at, first.data(), 0}, {at, kFrames, second.data(), 0}};
    return SplitWaveChecked(nullptr, (dir + "/source.wav").c_str(), outputs, 2, false, nullptr)
        .Ok();
}

bool AlignedSplit(const std::string& dir) {
    std::vector<PartSpec> parts;
    for (int i = 0; i < 10; ++i) {
        // Points a prime number of frames apart, so that no part starts on a block by chance.
        const auto point = [](int n) { return uint32_t(uint64_t{kFrames} / 10 * n + 7919 * n); };
        const uint32_t from = i == 0 ? 0 : point(i);
        const uint32_t to = i == 9 ? kFrames : point(i + 1);
        parts.push_back({from, to, PartPath(dir, i + 1)});
    }
    BatchOptions options;
    options.align = true;
    const BatchOutcome done = SplitIntoParts((dir + "/source.wav").c_str(), parts, options);
    return done.outcome.Ok() &&
           std::all_of(done.parts.begin(), done.parts.end(),
                       [](const WrittenPart& p) { return p.aligned && p.verified; });
}

double MedianRatio(int pairs, const std::string& dir, const std::function<bool()>& op) {
    const auto cp = [&] {
        return Shell("cp --reflink=never '" + dir + "/source.wav' '" + dir +
                     "/copy.wav' && sync '" + dir + "/copy.wav'");
    };
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double opSeconds = 0, cpSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) opSeconds = Seconds(op);
            else cpSeconds = Seconds(cp);
            Clean(dir);
        }
        ratios.push_back(opSeconds / cpSeconds);
    }
    return Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clone_writers_bench REFLINK_FOLDER PLAIN_FOLDER [PAIRS]\n");
        return 2;
    }
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::printf("clone_writers_bench: 1 GiB stereo 16-bit, %d alternating pairs, median of "
                "(writer time / cp --reflink=never + sync time)\n", pairs);
    for (const char* dir : {argv[1], argv[2]}) {
        const std::string folder = dir;
        if (!WriteSource(folder + "/source.wav")) {
            std::fprintf(stderr, "clone_writers_bench: could not make the source\n");
            return 1;
        }
        const char* name = folder == argv[1] ? "reflink" : "plain";
        // Frame 1023 × 1024 lies 44 bytes into a block, as the output's samples do; the middle
        // frame plus one does not.
        std::printf("  %-7s divide, both parts clone        %.4f\n", name,
                    MedianRatio(pairs, folder, [&] { return Divide(folder, 1023 * 1024); }));
        std::printf("  %-7s divide, part 2 copied           %.4f\n", name,
                    MedianRatio(pairs, folder, [&] { return Divide(folder, kFrames / 2 + 1); }));
        std::printf("  %-7s 10-part split, aligned, verified %.4f\n", name,
                    MedianRatio(pairs, folder, [&] { return AlignedSplit(folder); }));
        unlink((folder + "/source.wav").c_str());
    }
    return 0;
}
