// The metadata fix-ups at scale: a file with a million cue points, each with a label (a 24 MB
// cue chunk and a 20 MB adtl list), split in two, its parts joined back, and joined with itself
// (every point of the second copy takes a new id), each through marrowcleft-cli and against
// cp + sync of the source. Each run must end within 2 s. Runs in alternating pairs; the medians
// are printed.
//   cue_bench CLI FOLDER [PAIRS] [POINTS]
// Every file it makes lives in FOLDER, which the caller removes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

constexpr double kLimitSeconds = 2.0;

// Stereo 16-bit samples, a point every other frame with the label "point N".
bool WriteSource(const std::string& path, uint32_t points) {
    std::vector<CueRecord> records;
    std::vector<std::vector<uint8_t>> labels;
    for (uint32_t i = 0; i < points; ++i) {
        records.push_back(PointAt(i + 1, 2 * i));
        labels.push_back(Labl(i + 1, "point " + std::to_string(i + 1)));
    }
    return RiffBuilder()
               .Format(1, 2, 48000, 16)
               .DataFrames(2 * points, Samples::Seeded(7))
               .Chunk("cue ", CueBody(records))
               .Chunk("LIST", AdtlBody(labels))
               .WriteTo(path) == 1;
}

struct Run {
    const char* name;
    std::string command;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CLI FOLDER [PAIRS] [POINTS]\n", argv[0]);
        return 2;
    }
    const std::string cli = argv[1], folder = argv[2];
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 3;
    const uint32_t points = argc > 4 ? uint32_t(std::atol(argv[4])) : 1000000;
    const std::string source = folder + "/points.wav";
    if (!WriteSource(source, points) || !Shell("mkdir -p '" + folder + "/parts'")) return 1;
    const std::string quiet = " --quiet --force > /dev/null";
    const Run runs[] = {
        {"split in two", "'" + cli + "' split '" + source + "' --at " + std::to_string(points) +
                             "f -o '" + folder + "/parts'" + quiet},
        {"join of the two parts", "'" + cli + "' join '" + folder + "/parts/points-01.wav' '" +
                                      folder + "/parts/points-02.wav' -o '" + folder +
                                      "/joined.wav'" + quiet},
        {"join with itself", "'" + cli + "' join '" + source + "' '" + source + "' -o '" +
                                 folder + "/twice.wav'" + quiet},
    };
    const std::string copy = "cp '" + source + "' '" + folder + "/copy.wav' && sync '" + folder +
                             "/copy.wav'";
    int failed = 0;
    for (const Run& run : runs) {
        std::vector<double> seconds, ratios;
        for (int pair = 0; pair < pairs; ++pair) {
            const double baseline = Seconds([&] { return Shell(copy); });
            seconds.push_back(Seconds([&] { return Shell(run.command); }));
            ratios.push_back(seconds.back() / baseline);
        }
        const double median = Median(seconds);
        std::printf("%-24s %.2f s (limit %.0f s), %.1f× cp+sync, %u points (median of %d)\n",
                    run.name, median, kLimitSeconds, Median(ratios), points, pairs);
        failed += median > kLimitSeconds;
    }
    return failed ? 1 : 0;
}
