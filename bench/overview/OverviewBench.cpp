// The UI thread while the overview of a 1 GiB wave file (16-bit stereo, pseudo-random samples,
// warm in the page cache) builds: with the main window open on the file, the longest gap
// between the UI thread's 1 ms ticks (target <= 16 ms), paired with the same loop on the same
// window idle; and the longest wait of a stop in the middle of a build (target <= 50 ms). The
// build's speed against cat is overview_scan_bench's.
//   overview_bench FOLDER [PAIRS]
// The file lives in FOLDER and is deleted before it returns.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/OpenFlow.h"
#include "bench/BenchSupport.h"
#include "platform/File.h"
#include "shell/MainWindow.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/VirtualAudioDevice.h"
#include "view/Overview.h"
#include "wave/Document.h"

namespace {

constexpr uint32_t kDataBytes = 1u << 30, kRate = 44100;

bool WriteWave(const std::string& path) {
    // The header alone, its sizes claiming the samples streamed after it.
    const std::vector<uint8_t> header = RiffBuilder()
                                            .Format(1, 2, kRate, 16)
                                            .DataSizeField(kDataBytes)
                                            .Data({})
                                            .RiffSizeField(36 + kDataBytes)
                                            .Bytes();
    File file = File::CreateAlways(path.c_str());
    const auto write = [&](const void* data, uint32_t count) { return file.Write(data, count); };
    return file.IsOpen() && write(header.data(), uint32_t(header.size())) &&
           WriteNoise(kDataBytes, 88172645463325252ull, write);
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double TimeOverview(const OverviewJob& job) {
    Overview overview;
    const double start = Now();
    overview.Start(job);
    while (overview.Building()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double seconds = Now() - start;
    if (overview.SpansDone() != overview.SpanCount()) {
        std::fprintf(stderr, "overview_bench: the build did not finish\n");
        std::exit(1);
    }
    return seconds;
}

// The longest gap between ticks of a 1 ms timer on the UI thread, from now until `done` says
// so, with the window's own timers and repaints running.
double LongestTick(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done()) loop.quit();
    });
    tick.start(1);
    loop.exec();
    return double(longest) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: overview_bench FOLDER [PAIRS]\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/overview-bench.wav";
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!WriteWave(path) || std::system(("cat '" + path + "' > /dev/null").c_str()) != 0) {
        std::fprintf(stderr, "overview_bench: could not make %s\n", path.c_str());
        DeletePath(path.c_str());
        return 1;
    }

    Document doc;
    std::strcpy(doc.path, path.c_str());
    if (!LoadDocument(doc)) return 1;
    const OverviewJob job = OverviewJobOf(doc);
    doc.readHandle.Close();
    // The idle loop lasts as long as one build.
    const double buildSeconds = TimeOverview(job);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VirtualAudioHub hub;
    SetVirtualAudioHub(&hub);
    {
        MainWindow window(OpenVirtualAudioDevice);
        window.show();
        QCoreApplication::processEvents();
        Overview& overview = window.session().overview;
        std::vector<double> building, idle, stops;
        for (int i = 0; i < pairs; ++i) {
            std::strcpy(window.session().document.path, path.c_str());
            if (!OpenPath(window)) return 1;
            building.push_back(LongestTick([&] { return !overview.Building(); }));
            QElapsedTimer idleFor;
            idleFor.start();
            const qint64 lasted = qint64(buildSeconds * 1000);
            idle.push_back(LongestTick([&] { return idleFor.elapsed() >= lasted; }));

            // A stop 100 ms into a build, as another open or a write makes it.
            std::strcpy(window.session().document.path, path.c_str());
            if (!OpenPath(window)) return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const double before = Now();
            overview.Stop();
            stops.push_back((Now() - before) * 1000);
        }
        const double longest = *std::max_element(building.begin(), building.end());
        std::printf("overview_bench: UI thread's longest tick gap while building %.2f ms (target "
                    "<= 16 ms, ratio %.3f); idle, paired %.2f ms; building / idle = %.2f median\n",
                    longest, longest / 16, *std::max_element(idle.begin(), idle.end()),
                    Median([&] {
                        std::vector<double> r;
                        for (int i = 0; i < pairs; ++i) r.push_back(building[i] / idle[i]);
                        return r;
                    }()));
        const double slowest = *std::max_element(stops.begin(), stops.end());
        std::printf("overview_bench: longest stop in the middle of a build %.2f ms (target <= 50 "
                    "ms, ratio %.3f)\n", slowest, slowest / 50);
    }
    SetVirtualAudioHub(nullptr);
    DeletePath(path.c_str());
    return 0;
}
