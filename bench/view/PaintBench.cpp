// A full repaint (every peak column rebuilt) against a 64-pixel scroll step of a 1920-pixel
// view over 32 seconds of 44.1 kHz 16-bit stereo, at three zooms. A scroll should cost a small
// part of a full repaint, since only the columns that came into view are computed.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Navigation.h"
#include "app/OpenFlow.h"
#include "app/Pickup.h"
#include "shell/MainWindow.h"
#include "tests/support/VirtualAudioDevice.h"
#include "view/ViewPainting.h"
#include "view/ViewWidget.h"
#include "view/ZoomList.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 32;

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v));
    s.push_back(char(v >> 8));
}

// A plain 44-byte header and two sine tones.
std::string WriteWave() {
    const std::string path = "/tmp/marrowcleft-paint-bench-" + std::to_string(getpid()) + ".wav";
    const uint32_t frames = kRate * kSeconds;
    std::string bytes = "RIFF";
    Put32(bytes, 36 + frames * 4);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);
    Put16(bytes, 2);
    Put32(bytes, kRate);
    Put32(bytes, kRate * 4);
    Put16(bytes, 4);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, frames * 4);
    for (uint32_t f = 0; f < frames; ++f) {
        Put16(bytes, uint16_t(int16_t(20000 * std::sin(f * 0.031))));
        Put16(bytes, uint16_t(int16_t(12000 * std::sin(f * 0.0071))));
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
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
    const int index = w.zoomBox->findText(QString::fromStdString(ZoomEntryText(zoom)));
    w.zoomBox->setCurrentIndex(index);
    w.slider->setValue(0);
    PickupCommand(w);
}

void FullPaint(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    for (auto _ : state)
        bench->window->PaintView(Columns::Rebuild);
}

void ScrollStep(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    MainWindow& w = *bench->window;
    ScrollView(w, SB_THUMBTRACK, 1000);
    int code = SB_LINERIGHT;
    for (auto _ : state) {
        ScrollView(w, code, 0);
        code = code == SB_LINERIGHT ? SB_LINELEFT : SB_LINERIGHT;
    }
}

// Only the copy of an unchanged surface into the window: the part of both that no peak reuse
// can save.
void ShowOnly(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    for (auto _ : state)
        bench->window->view->repaint();
}

// The scroll bar's own repaint after a step, which a scroll pays on top of the view's.
void ScrollBarOnly(benchmark::State& state) {
    PickupAt(uint32_t(state.range(0)));
    MainWindow& w = *bench->window;
    int step = 64;
    for (auto _ : state) {
        w.SetScrollPosition(w.ScrollPosition() + step);
        w.viewScrollBar->repaint();
        step = -step;
    }
}

// CPU time of the whole process: Qt's painter hands large fills and image copies to its thread
// pool, whose work the main thread's time alone would hide.
BENCHMARK(ShowOnly)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollBarOnly)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FullPaint)->Arg(20)->Arg(100)->Arg(44100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollStep)->Arg(20)->Arg(100)->Arg(44100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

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
    state.window->resize(1920, 1080);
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
        std::printf("zoom %5s: full %.2f us per column; scroll / full = %.3f%s", zoom,
                    full->second / columns, step->second / full->second,
                    std::string(zoom) == "100" ? " (target <= 0.1)" : "");
        if (show != reporter.times.end())
            std::printf("; without the copy to the window %.3f",
                        (step->second - show->second) / (full->second - show->second));
        if (bar != reporter.times.end())
            std::printf("; without the scroll bar's repaint %.3f",
                        (step->second - bar->second) / full->second);
        std::printf("\n");
    }
    state.window.reset();
    SetVirtualAudioHub(nullptr);
    std::remove(state.path.c_str());
    return 0;
}
