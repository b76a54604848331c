// The silence scan of a 1 GiB wave file (48 kHz 24-bit stereo: 20 s of pseudo-random samples at
// full scale, then 2 s of quiet ones, over and over), warm in the page cache, in pairs of runs
// in alternating order, the median of the pairs' ratios printed:
//   - the scan in this process against `cat FILE > /dev/null` (target <= 1.1);
//   - a wholly quiet file of the same size against cat (every block scanned whole; no target);
//   - `marrowcleft-cli points FILE --silence` against `ffmpeg -af silencedetect` with the same
//     threshold and length (target: at least 3 times faster, a ratio <= 0.333).
//   silence_bench FOLDER CLI [PAIRS]
// The files live in FOLDER and are deleted before it returns.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/GapsWave.h"
#include "points/SilenceScan.h"

namespace {

SampleSource SourceOf(const std::string& path) {
    WaveInfo info;
    SampleSource source;
    if (ReadWaveInfo(path.c_str(), &info) != WaveReadResult::Read ||
        !SampleSourceOf(path, info, &source)) {
        std::fprintf(stderr, "silence_bench: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return source;
}

// Times `a` and `b` in `pairs` pairs, alternating which goes first; the median of a / b.
double PairedRatio(int pairs, const std::function<bool()>& a, const std::function<bool()>& b,
                   double* meanA, double* meanB) {
    std::vector<double> ratios;
    double sumA = 0, sumB = 0;
    for (int i = 0; i < pairs; ++i) {
        double secondsA, secondsB;
        if (i % 2 == 0) {
            secondsA = Seconds(a);
            secondsB = Seconds(b);
        } else {
            secondsB = Seconds(b);
            secondsA = Seconds(a);
        }
        sumA += secondsA;
        sumB += secondsB;
        ratios.push_back(secondsA / secondsB);
    }
    *meanA = sumA / pairs;
    *meanB = sumB / pairs;
    return Median(ratios);
}

void CompareScanWithCat(const std::string& path, const char* what, int pairs,
                        size_t expectedRuns) {
    const SampleSource source = SourceOf(path);
    const SilenceRule rule{.decibels = -50, .minFrames = kGapsRate / 2};
    const auto scan = [&] {
        const QuietRunScan found = FindQuietRuns(source, 0, source.frames, rule, nullptr, nullptr);
        return found.end == ScanEnd::Done && found.runs.size() == expectedRuns;
    };
    const auto cat = [&] { return Shell("cat '" + path + "' > /dev/null"); };
    double scanMean, catMean;
    const double ratio = PairedRatio(pairs, scan, cat, &scanMean, &catMean);
    std::printf("silence_bench: 1 GiB 24-bit stereo, %s, warm, %d alternating pairs: scan / cat "
                "= %.3f median; means %.3f s and %.3f s\n",
                what, pairs, ratio, scanMean, catMean);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: silence_bench FOLDER CLI [PAIRS]\n");
        return 2;
    }
    const std::string folder = argv[1], cli = argv[2];
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::string mixed = folder + "/silence-bench.wav", quiet = folder + "/quiet-bench.wav";
    if (!WriteGapsWave(mixed) || !WriteGapsWave(quiet, true)) {
        std::fprintf(stderr, "silence_bench: could not write the files in %s\n", folder.c_str());
        DeletePath(mixed.c_str());
        DeletePath(quiet.c_str());
        return 1;
    }
    // Every quiet stretch is a gap, the last one too (cut short by the end, it still lasts).
    const uint64_t frames = kGapsDataBytes / kGapsFrameBytes;
    size_t gaps = 0;
    for (uint64_t start = kLoudFrames; start < frames; start += kLoudFrames + kQuietFrames) ++gaps;
    Shell("cat '" + mixed + "' '" + quiet + "' > /dev/null");
    std::printf("silence_bench: target scan / cat <= 1.1 on the mixed file\n");
    CompareScanWithCat(mixed, "20 s loud, 2 s quiet", pairs, gaps);
    CompareScanWithCat(quiet, "wholly quiet", pairs, 1);

    const auto ours = [&] {
        return Shell("'" + cli + "' points '" + mixed + "' --silence --format json > /dev/null");
    };
    const auto ffmpeg = [&] {
        return Shell("ffmpeg -nostdin -hide_banner -loglevel info -i '" + mixed +
                     "' -af silencedetect=noise=-50dB:duration=0.5 -f null - 2> /dev/null");
    };
    double oursMean, ffmpegMean;
    const int ffmpegPairs = std::max(1, pairs / 2);
    const double ratio = PairedRatio(ffmpegPairs, ours, ffmpeg, &oursMean, &ffmpegMean);
    std::printf("silence_bench: %d alternating pairs: points --silence / ffmpeg silencedetect = "
                "%.3f median (target <= 0.333, %.1f times faster); means %.3f s and %.3f s\n",
                ffmpegPairs, ratio, 1 / ratio, oursMean, ffmpegMean);
    DeletePath(mixed.c_str());
    DeletePath(quiet.c_str());
    return 0;
}
