// The overview's whole build of a 1 GiB wave file, warm in the page cache, against
// `cat FILE > /dev/null` (target <= 1.1), for each sample layout asked for: the same noise under
// each layout's header, pairs of runs in alternating order, the median of the pairs' ratios.
//   overview_scan_bench FOLDER PAIRS LAYOUT...
// A LAYOUT is BITSxCHANNELS for integer samples (8 is unsigned) or fBITSxCHANNELS for float:
// 16x2, 24x6, f32x2. The file lives in FOLDER and is deleted before it returns.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/File.h"
#include "tests/support/RiffBuilder.h"
#include "view/Overview.h"
#include "wave/SampleFormat.h"

namespace {

constexpr uint32_t kNoiseBytes = 1u << 30, kRate = 48000;

struct Layout {
    std::string name;
    uint16_t tag = 1, bits = 0, channels = 0;
};

bool ParseLayout(const std::string& text, Layout* layout) {
    const bool isFloat = !text.empty() && text[0] == 'f';
    unsigned bits = 0, channels = 0;
    char tail = 0;
    if (std::sscanf(text.c_str() + isFloat, "%ux%u%c", &bits, &channels, &tail) != 2) return false;
    *layout = {.name = text, .tag = uint16_t(isFloat ? 3 : 1), .bits = uint16_t(bits),
               .channels = uint16_t(channels)};
    return true;
}

std::string Describe(const Layout& layout) {
    return std::to_string(layout.bits) + "-bit " + (layout.tag == 3 ? "float " : "") +
           std::to_string(layout.channels) + " ch";
}

// The header of `layout` at the start of the file, its data chunk claiming the whole frames of
// the noise after it; the job that reads them.
bool HeadFile(const std::string& path, const Layout& layout, OverviewJob* job) {
    RiffBuilder header;
    header.Format(layout.tag, layout.channels, kRate, layout.bits);
    const std::vector<uint8_t> body = FormatBody(header.LastFormat());
    SampleFormat format;
    if (!DescribeSampleFormat(body.data(), body.size(), &format)) return false;
    const uint32_t dataBytes = kNoiseBytes / format.blockAlign * format.blockAlign;
    const std::vector<uint8_t> bytes =
        header.DataSizeField(dataBytes).Data({}).RiffSizeField(36 + dataBytes).Bytes();
    File file = File::OpenExclusive(path.c_str(), true);
    if (!file.IsOpen() || !file.WriteAt(0, bytes.data(), uint32_t(bytes.size()))) return false;
    *job = {.path = path, .dataOffset = bytes.size(), .frames = dataBytes / format.blockAlign,
            .format = format};
    return true;
}

bool WriteFile(const std::string& path) {
    File file = File::CreateAlways(path.c_str());
    const auto write = [&](const void* data, uint32_t count) { return file.Write(data, count); };
    const std::vector<uint8_t> room(44, 0);
    return file.IsOpen() && write(room.data(), uint32_t(room.size())) &&
           WriteNoise(kNoiseBytes, 88172645463325252ull, write);
}

bool BuildOverview(const OverviewJob& job) {
    Overview overview;
    overview.Start(job);
    while (overview.Building()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return overview.SpansDone() == overview.SpanCount();
}

void Compare(const std::string& path, const Layout& layout, const OverviewJob& job, int pairs) {
    const auto overview = [&] { return Seconds([&] { return BuildOverview(job); }); };
    const auto cat = [&] { return Seconds([&] { return Shell("cat '" + path + "' > /dev/null"); }); };
    std::vector<double> ratios;
    double overviewSum = 0, catSum = 0;
    for (int i = 0; i < pairs; ++i) {
        double overviewSeconds, catSeconds;
        if (i % 2 == 0) {
            overviewSeconds = overview();
            catSeconds = cat();
        } else {
            catSeconds = cat();
            overviewSeconds = overview();
        }
        overviewSum += overviewSeconds;
        catSum += catSeconds;
        ratios.push_back(overviewSeconds / catSeconds);
    }
    std::printf("overview_scan_bench: 1 GiB %s, warm, %d alternating pairs: overview / cat = "
                "%.3f median (target <= 1.1); means %.3f s and %.3f s\n",
                Describe(layout).c_str(), pairs, Median(ratios), overviewSum / pairs,
                catSum / pairs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: overview_scan_bench FOLDER PAIRS LAYOUT...\n");
        return 2;
    }
    std::vector<Layout> layouts(size_t(argc - 3));
    for (int i = 3; i < argc; ++i) {
        if (!ParseLayout(argv[i], &layouts[size_t(i - 3)])) {
            std::fprintf(stderr, "overview_scan_bench: %s is no layout (16x2, f32x2)\n", argv[i]);
            return 2;
        }
    }
    const std::string path = std::string(argv[1]) + "/overview-scan-bench.wav";
    const int pairs = std::max(1, std::atoi(argv[2]));
    int status = 0;
    if (!WriteFile(path) || !Shell("cat '" + path + "' > /dev/null")) {
        std::fprintf(stderr, "overview_scan_bench: could not make %s\n", path.c_str());
        status = 1;
    }
    for (size_t i = 0; status == 0 && i < layouts.size(); ++i) {
        OverviewJob job;
        if (!HeadFile(path, layouts[i], &job)) {
            std::fprintf(stderr, "overview_scan_bench: no header for %s\n",
                         layouts[i].name.c_str());
            status = 1;
            break;
        }
        Compare(path, layouts[i], job, pairs);
    }
    DeletePath(path.c_str());
    return status;
}
