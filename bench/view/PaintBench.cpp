// A full repaint (every peak column rebuilt) against a 64-pixel scroll step of a 1920 x 1000
// view over 32 seconds of 44.1 kHz 16-bit stereo, at three zooms, and of 1, 2 and 8 lanes at
// zoom 100. A scroll should cost no more than a full repaint, since only the columns that came
// into view are computed. Target: each at most 8 ms.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Navigation.h"
#include "app/OpenFlow.h"
#include "app/Pickup.h"
#include "shell/MainWindow.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/VirtualAudioDevice.h"
#include "view/ViewPainting.h"
#include "view/ViewWidget.h"
#include "view/ZoomList.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 32;

// A plain 44-byte header and two sine tones.
std::string WriteWave() {
    const std::string path = "/tmp/marrowcleft-paint-bench-" + std::to_string(getpid()) + ".wav";
    const uint32_t frames = kRate * kSeconds;
    std::vector<uint8_t> samples;
    samples.reserve(size_t(frames) * 4);
    for (uint32_t f = 0; f < frames; ++f)
        for (double v : {20000 * std::sin(f * 0.031), 12000 * std::sin(f * 0.0071)}) {
            const uint16_t sample = uint16_t(int16_t(v));
            samples.push_back(uint8_t(sample));
            samples.push_back(uint8_t(sample >> 8));
        }
    RiffBuilder().Format(1, 2, kRate, 16).Data(samples).WriteTo(path);
    return path;
}

struct Bench {
    VirtualAudioHub hub;
    std::unique_ptr<MainWindow> window;
    std::string path;
};
Bench* bench = nullptr;

void PickupAt(uint32_t zoom) {
    MainWindow& w = *bench->window;
    const int index = w.zoomBox->findData(QString::fromStdString(ZoomEntryText(zoom)));
    w.zoomBox->setCurrentIndex(index);
    w.slider->setValue(0);
    PickupCommand(w);
}

// Replaces the picked-up region by 32 s of `lanes` channels of 16-bit tones, one tone a
// channel: the view reads nothing but the document's format and the chain. Reopening the file
// first gives every benchmark the window as the loader leaves it.
void UseLanes(int lanes) {
    MainWindow& w = *bench->window;
    OpenPath(w);
    PickupAt(100);
    Session& s = w.session();
    s.document.format.channels = uint16_t(lanes);
    s.document.format.blockAlign = uint16_t(2 * lanes);
    InitChain(s.chain, kRate * 2 * lanes, int(kSeconds));
    uint32_t frame = 0;
    for (Block& b : s.chain) {
        b.length = s.chain.blockBytes;
        for (uint32_t at = 0; at < b.length; ++frame)
            for (int c = 0; c < lanes; ++c, at += 2) {
                const int16_t v = int16_t(20000 * std::sin(frame * (0.031 + 0.004 * c)));
                std::memcpy(b.data + at, &v, 2);
            }
    }
    s.region.regionLength = kRate * kSeconds;
    w.PaintView(Columns::Rebuild);
}

// One line step right, then one left, and so on, from the middle of the region.
void ScrollBackAndForth(benchmark::State& state) {
    MainWindow& w = *bench->window;
    ScrollView(w, SB_THUMBTRACK, 1000);
    int code = SB_LINERIGHT;
    for (auto _ : state) {
        ScrollView(w, code, 0);
        code = code == SB_LINERIGHT ? SB_LINELEFT : SB_LINERIGHT;
    }
}

void FullPaintLanes(benchmark::State& state) {
    UseLanes(int(state.range(0)));
    for (auto _ : state)
        bench->window->PaintView(Columns::Rebuild);
}

void ScrollStepLanes(benchmark::State& state) {
    UseLanes(int(state.range(0)));
    ScrollBackAndForth(state);
}

void FullPaint(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    for (auto _ : state)
        bench->window->PaintView(Columns::Rebuild);
}

void ScrollStep(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    ScrollBackAndForth(state);
}

// Only the copy of an unchanged surface into the window: the part of both that no peak reuse
// can save.
void ShowOnly(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    for (auto _ : state)
        bench->window->view->repaint();
}

// The scroll bar's own repaint after a step, which a scroll pays on top of the view's: the
// window paints what moving the bar left dirty, as the view's repaint does in a step.
void ScrollBarOnly(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    MainWindow& w = *bench->window;
    int step = 64;
    for (auto _ : state) {
        w.SetScrollPosition(w.ScrollPosition() + step);
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&w, &request);
        step = -step;
    }
}

// CPU time of the whole process: Qt's painter hands large fills and image copies to its thread
// pool, whose work the main thread's time alone would hide.
BENCHMARK(ShowOnly)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollBarOnly)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FullPaint)->Arg(20)->Arg(100)->Arg(44100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollStep)->Arg(20)->Arg(100)->Arg(44100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FullPaintLanes)->Arg(1)->Arg(2)->Arg(8)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollStepLanes)->Arg(1)->Arg(2)->Arg(8)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Prints as the console does, and keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Bench state;
    bench = &state;
    SetVirtualAudioHub(&state.hub);
    state.path = WriteWave();
    state.window = std::make_unique<MainWindow>(OpenVirtualAudioDevice);
    state.window->resize(1920, 1000 + kControlBandHeight);
    state.window->show();
    QCoreApplication::processEvents();
    std::strcpy(state.window->session().document.path, state.path.c_str());
    if (!OpenPath(*state.window)) {
        std::fprintf(stderr, "cannot open %s\n", state.path.c_str());
        return 1;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // CPU time: the machine may be busy with other work, which wall time would count.
    const auto show = reporter.times.find("ShowOnly/100/process_time");
    const auto bar = reporter.times.find("ScrollBarOnly/100/process_time");
    const int columns = state.window->view->width();
    for (const char* zoom : {"20", "100", "44100"}) {
        const auto full = reporter.times.find(std::string("FullPaint/") + zoom + "/process_time");
        const auto step = reporter.times.find(std::string("ScrollStep/") + zoom + "/process_time");
        if (full == reporter.times.end() || step == reporter.times.end())
            continue;
        std::printf("zoom %5s: full %.2f us per column; scroll / full = %.3f (target <= 1)", zoom,
                    full->second / columns, step->second / full->second);
        if (show != reporter.times.end())
            std::printf("; without the copy to the window %.3f",
                        (step->second - show->second) / (full->second - show->second));
        if (bar != reporter.times.end())
            std::printf("; without the scroll bar's repaint %.3f",
                        (step->second - bar->second) / full->second);
        std::printf("\n");
    }
    for (const char* lanes : {"1", "2", "8"}) {
        const auto full = reporter.times.find(std::string("FullPaintLanes/") + lanes + "/process_time");
        const auto step = reporter.times.find(std::string("ScrollStepLanes/") + lanes + "/process_time");
        if (full == reporter.times.end() || step == reporter.times.end())
            continue;
        // Times are kept in microseconds.
        std::printf("%s lane(s), zoom 100, %dx%d: full %.2f ms, scroll step %.2f ms "
                    "(target each <= 8 ms); scroll / full = %.3f (target <= 1)\n",
                    lanes, columns, state.window->view->height(), full->second / 1000,
                    step->second / 1000, step->second / full->second);
    }
    state.window.reset();
    SetVirtualAudioHub(nullptr);
    std::remove(state.path.c_str());
    return 0;
}
