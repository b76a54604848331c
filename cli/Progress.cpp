#include "cli/Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kBlinkSeconds = 0.5;   // work shorter than this shows no bar
constexpr double kRedrawSeconds = 0.1;
constexpr int kBarColumns = 30;

std::string Clock(uint64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      (unsigned long long)(seconds / 3600), (unsigned long long)(seconds / 60 % 60),
                      (unsigned long long)(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu", (unsigned long long)(seconds / 60),
                      (unsigned long long)(seconds % 60));
    return text;
}

}  // namespace

std::string ProgressLine(uint64_t done, uint64_t total, double elapsedSeconds) {
    if (done > total) done = total;
    const double fraction = total == 0 ? 1.0 : double(done) / double(total);
    const int filled = int(fraction * kBarColumns);
    const double bytesPerSecond = elapsedSeconds > 0 ? double(done) / elapsedSeconds : 0;
    std::string left = "--:--";
    if (bytesPerSecond > 0) left = Clock(uint64_t(double(total - done) / bytesPerSecond + 0.5));
    char text[128];
    std::snprintf(text, sizeof text, "%3d%% [%s%s] %7.1f MB/s  %s left", int(fraction * 100),
                  std::string(size_t(filled), '#').c_str(),
                  std::string(size_t(kBarColumns - filled), '-').c_str(), bytesPerSecond / 1e6,
                  left.c_str());
    return text;
}

ProgressBar::ProgressBar(uint64_t totalBytes, bool quiet)
    : enabled_(!quiet && isatty(STDERR_FILENO)), total_(totalBytes) {}

ProgressBar::~ProgressBar() {
    if (drawn_) std::fprintf(stderr, "\r%79s\r", "");
}

void ProgressBar::Advance(uint64_t bytes) {
    done_ += bytes;
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double sinceDraw = std::chrono::duration<double>(now - lastDraw_).count();
    if (elapsed < kBlinkSeconds || (drawn_ && sinceDraw < kRedrawSeconds)) return;
    std::fprintf(stderr, "\r%s", ProgressLine(done_, total_, elapsed).c_str());
    std::fflush(stderr);
    drawn_ = true;
    lastDraw_ = now;
}

void OutputsProgress::Post(const char* path, uint32_t value) {
    const size_t index = seen_.try_emplace(path, seen_.size()).first->second;
    if (index >= bytes_.size()) return;
    const uint64_t reached = bytes_[index] / 256 * std::min<uint32_t>(value, 256);
    if (reached <= reached_[index]) return;
    bar_.Advance(reached - reached_[index]);
    reached_[index] = reached;
}
