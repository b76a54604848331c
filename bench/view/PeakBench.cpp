// Peak extraction over a full 32-second region: a rebuild of a 1920-column view against a
// 64-pixel scroll step, which reuses all but 64 columns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "view/PeakExtraction.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr int32_t kWidth = 1920;
constexpr uint32_t kSeconds = 32;
const SampleFormat kFormat{.encoding = SampleEncoding::SignedInt, .containerBytes = 2,
                           .validBits = 16, .channels = 2, .rate = kRate, .blockAlign = 4};

// 32 s of 16-bit stereo noise, made once.
const BlockChain& Region() {
    static BlockChain chain;
    if (chain.count == 0) {
        InitChain(chain, kRate * kFormat.blockAlign, kSeconds);
        std::mt19937 random(7);
        for (Block* b = chain.head.next; b != &chain.head; b = b->next) {
            b->length = chain.blockBytes;
            for (uint32_t i = 0; i < b->length; i += 4) {
                const uint32_t v = random();
                std::memcpy(b->data + i, &v, 4);
            }
        }
    }
    return chain;
}

// The view 8 seconds into the region.
uint32_t StartPixel(uint32_t zoom) { return 8 * zoom + kViewStartColumn; }

void Rebuild(benchmark::State& state) {
    const uint32_t zoom = static_cast<uint32_t>(state.range(0));
    PeakStore store;
    CreatePeakStore(store, kWidth);
    PeakHistory history;
    const ViewState view{ViewStartOfPosition(StartPixel(zoom), kRate, zoom), zoom};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExtractPeaks(Columns::Rebuild, view, kFormat, Region(), store, history));
        benchmark::ClobberMemory();
    }
    FreePeakStore(store);
}

// Alternates 64 pixels right and back, so each iteration is one step of a scroll.
void Scroll64(benchmark::State& state) {
    const uint32_t zoom = static_cast<uint32_t>(state.range(0));
    PeakStore store;
    CreatePeakStore(store, kWidth);
    PeakHistory history;
    ViewState view{ViewStartOfPosition(StartPixel(zoom), kRate, zoom), zoom};
    ExtractPeaks(Columns::Rebuild, view, kFormat, Region(), store, history);
    uint32_t px = StartPixel(zoom);
    for (auto _ : state) {
        px = px == StartPixel(zoom) ? px + 64 : px - 64;
        view.viewStart = ViewStartOfPosition(px, kRate, zoom);
        benchmark::DoNotOptimize(ExtractPeaks(Columns::Reuse, view, kFormat, Region(), store, history));
        benchmark::ClobberMemory();
    }
    FreePeakStore(store);
}

// Columns that hold data in the rebuilt view: at low zoom the region ends inside it.
int32_t DataColumns(uint32_t zoom) {
    PeakStore store;
    CreatePeakStore(store, kWidth);
    PeakHistory history;
    const ViewState view{ViewStartOfPosition(StartPixel(zoom), kRate, zoom), zoom};
    ExtractPeaks(Columns::Rebuild, view, kFormat, Region(), store, history);
    FreePeakStore(store);
    return history.endColumn < 0 ? kWidth : history.endColumn;
}

BENCHMARK(Rebuild)->Arg(20)->Arg(100)->Arg(44100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Scroll64)->Arg(20)->Arg(100)->Arg(44100)->Unit(benchmark::kMicrosecond);

// Prints each run as usual and keeps its time for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_Tabular) {}  // plain text: the output goes to logs
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::fflush(stdout);
    std::printf("\n%-6s %12s %12s %9s %16s %14s\n", "zoom", "rebuild us", "scroll64 us",
                "data cols", "rebuild us/col", "scroll/rebuild");
    for (const char* zoom : {"20", "100", "44100"}) {
        const auto rebuild = collector.times.find(std::string("Rebuild/") + zoom);
        const auto scroll = collector.times.find(std::string("Scroll64/") + zoom);
        if (rebuild == collector.times.end() || scroll == collector.times.end()) continue;
        const int32_t columns = DataColumns(static_cast<uint32_t>(std::stoul(zoom)));
        std::printf("%-6s %12.1f %12.1f %9d %16.4f %14.3f\n", zoom, rebuild->second,
                    scroll->second, columns, rebuild->second / columns,
                    scroll->second / rebuild->second);
    }
    benchmark::Shutdown();
    return 0;
}
