// The window's points, on the main window (offscreen):
//   - with 1,000 points in the list, most of them in the region picked up, adding one with M and
//     showing the list and the view again: the longest and the median of 50 adds (target <= 16 ms
//     each);
//   - "Find silences" over a 1 GiB file (48 kHz 24-bit stereo, 20 s of pseudo-random samples at
//     full scale then 2 s of quiet ones, over and over), warm in the page cache: the window's
//     scan behind its progress dialog against the engine's scan alone, in pairs of runs in
//     alternating order, the median of the pairs' ratios (target: the engine's speed, about 1);
//     and the UI thread's longest gap between its 1 ms ticks during the window's scan (target
//     <= 16 ms), beside the same loop on the idle window for as long.
//   markers_bench FOLDER [PAIRS]
// The files live in FOLDER and are deleted before it returns.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/OpenFlow.h"
#include "app/Pickup.h"
#include "app/PointEdits.h"
#include "bench/BenchSupport.h"
#include "bench/GapsWave.h"
#include "markers/FindSilences.h"
#include "shell/MainWindow.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/VirtualAudioDevice.h"

namespace {

const SilenceRule kRule{.decibels = -50, .minFrames = kGapsRate / 2};

bool Open(MainWindow& window, const std::string& path) {
    std::strcpy(window.session().document.path, path.c_str());
    return OpenPath(window) == 1;
}

// The longest gap between the UI thread's 1 ms ticks while `work` runs on it, in ms.
double LongestTickDuring(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    last = clock.nsecsElapsed();
    work();
    tick.stop();
    return double(std::max(longest, clock.nsecsElapsed() - last)) / 1e6;
}

// Runs the event loop for `ms` milliseconds.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double Percentile(std::vector<double> values, double at) {
    std::sort(values.begin(), values.end());
    return values[size_t(at * double(values.size() - 1))];
}

void BenchList(MainWindow& window, const std::string& folder) {
    const std::string path = folder + "/list-bench.wav";
    RiffBuilder().Format(1, 2, 44100, 16).DataFrames(40 * 44100, Samples::Seeded(7)).WriteTo(path);
    if (!Open(window, path)) std::exit(1);
    PickupCommand(window);
    // A point every 32 ms: most of the 1,000 in the region, labelled as markers are.
    std::vector<CutPoint> points;
    for (uint64_t i = 1; i <= 1000; ++i)
        points.push_back({i * 1411, "take " + std::to_string(i), "", 0});
    AddFoundPoints(window, points);
    QApplication::processEvents();
    std::vector<double> adds;
    for (int i = 0; i < 50; ++i) {
        window.session().view.dividePoint = uint32_t(7 + 1411 * (20 + i * 7));
        QElapsedTimer clock;
        clock.start();
        AddPointCommand(window);
        QApplication::processEvents();
        adds.push_back(double(clock.nsecsElapsed()) / 1e6);
        UndoPointsCommand(window);
        QApplication::processEvents();
    }
    std::printf("markers_bench: 1,000 points, add one and show the list and the view: longest "
                "%.2f ms, median %.2f ms (target <= 16 ms, ratio %.3f)\n",
                *std::max_element(adds.begin(), adds.end()), Percentile(adds, 0.5),
                *std::max_element(adds.begin(), adds.end()) / 16);
    DeletePath(path.c_str());
}

void BenchSilences(MainWindow& window, const std::string& folder, int pairs) {
    const std::string path = folder + "/silence-bench.wav";
    if (!WriteGapsWave(path) || !Shell("cat '" + path + "' > /dev/null") || !Open(window, path)) {
        std::fprintf(stderr, "markers_bench: could not make %s\n", path.c_str());
        std::exit(1);
    }
    const Document& doc = window.session().document;
    const SampleSource source{doc.path, doc.dataOffset, doc.totalFrames, doc.format};
    size_t found = 0;
    const auto inWindow = [&] {
        UndoPointsCommand(window);  // the points of the run before: each run adds them again
        FindSilencesWith(window, kRule);
        found = window.session().points.list.points.size();
        return found > 0;
    };
    const auto engine = [&] {
        return FindQuietRuns(source, 0, source.frames, kRule, nullptr, nullptr).end == ScanEnd::Done;
    };
    std::vector<double> ratios, stalls, idle;
    for (int i = 0; i < pairs; ++i) {
        double windowSeconds = 0, engineSeconds = 0;
        const auto timeWindow = [&] {
            stalls.push_back(LongestTickDuring([&] { windowSeconds = Seconds(inWindow); }));
        };
        if (i % 2 == 0) {
            timeWindow();
            engineSeconds = Seconds(engine);
        } else {
            engineSeconds = Seconds(engine);
            timeWindow();
        }
        ratios.push_back(windowSeconds / engineSeconds);
        idle.push_back(LongestTickDuring([&] { Idle(int(windowSeconds * 1000)); }));
    }
    const double longest = *std::max_element(stalls.begin(), stalls.end());
    std::printf("markers_bench: find silences in 1 GiB 24-bit stereo, warm, %d alternating pairs: "
                "window / engine = %.3f median (target: the engine's speed, about 1); %zu points\n",
                pairs, Median(ratios), found);
    std::printf("markers_bench: UI thread's longest tick gap during the window's scan %.2f ms "
                "(target <= 16 ms, ratio %.3f); idle, paired %.2f ms\n",
                longest, longest / 16, *std::max_element(idle.begin(), idle.end()));
    DeletePath(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: markers_bench FOLDER [PAIRS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VirtualAudioHub hub;
    SetVirtualAudioHub(&hub);
    {
        MainWindow window(OpenVirtualAudioDevice);
        window.show();
        QCoreApplication::processEvents();
        BenchList(window, folder);
        BenchSilences(window, folder, pairs);
    }
    SetVirtualAudioHub(nullptr);
    return 0;
}
