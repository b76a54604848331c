// Pickup of 32 seconds of 96 kHz 24-bit stereo from a warm file, against a plain read of the
// same bytes into memory already there: what Pickup adds to the read itself. The window is a
// port that draws nothing, so the figure is Pickup's own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LoadSession.h"
#include "app/Pickup.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint32_t kRate = 96000;
constexpr uint32_t kSeconds = 40;  // more than a region, so Pickup reads 32 whole seconds

// Everything but the records does nothing.
class QuietPort : public WindowPort {
public:
    Session& Records() override { return session; }
    void PressStop() override {}
    void StartTimer(TimerId, int) override {}
    void KillTimer(TimerId) override {}
    int SliderSecond() const override { return 2; }
    void ShowSliderSecond(int) override {}
    void SetSliderMaximum(int) override {}
    void SetTimeText(const char*) override {}
    void SetPointText(const char*) override {}
    void SetScrollRange(int, int, int, int) override {}
    void SetScrollPosition(int) override {}
    int ScrollPosition() const override { return 0; }
    void SetZoomEntries(const std::vector<std::string>&, int) override {}
    std::string ZoomText() const override { return "1/100"; }
    void ShowFollow(bool) override {}
    int ClientWidth() const override { return 1920; }
    int ClientHeight() const override { return 1000; }
    int ViewWidth() const override { return 1920; }
    void ShowPoints(int) override {}
    void PaintView(Columns) override {}
    void RepaintBand() override {}
    void SetTitle(const char*) override {}
    void ShowStatus(const char*) override {}
    DialogOwner* Owner() override { return nullptr; }

    Session session;
};

// The file, written once and read once so that it is in the page cache.
const std::string& WaveFile() {
    static TempDir dir;
    static const std::string path = [] {
        const std::string p = dir.File("pickup.wav");
        RiffBuilder().Format(1, 2, kRate, 24).DataFrames(kRate * kSeconds,
                                                         Samples::Seeded(3)).WriteTo(p);
        ReadFileBytes(p);
        return p;
    }();
    return path;
}

void Pickup96k24Stereo(benchmark::State& state) {
    QuietPort port;
    Document& doc = port.session.document;
    std::snprintf(doc.path, sizeof doc.path, "%s", WaveFile().c_str());
    port.session.ring.opener = nullptr;  // no sound: the ring stays closed
    if (!LoadSession(port.session)) {
        state.SkipWithError("the file did not load");
        return;
    }
    InitChain(port.session.chain, doc.rate * doc.FrameBytes(), 0);
    for (auto _ : state) {
        PickupCommand(port);
        benchmark::DoNotOptimize(port.session.region.regionLength);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * port.session.region.regionLength *
                            doc.FrameBytes());
    CloseSession(port.session);
}
BENCHMARK(Pickup96k24Stereo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same 32 seconds read with one pread into a buffer allocated once.
void PlainReadOfTheSameBytes(benchmark::State& state) {
    const size_t bytes = size_t{kRate} * 6 * 32;
    std::vector<uint8_t> buffer(bytes);
    const int fd = open(WaveFile().c_str(), O_RDONLY);
    for (auto _ : state) {
        size_t done = 0;
        while (done < bytes) {
            const ssize_t got =
                pread(fd, buffer.data() + done, bytes - done, off_t(44 + 9 * 6 * kRate + done));
            if (got <= 0) break;
            done += size_t(got);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
