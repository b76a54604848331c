#pragma once
// The progress bar on stderr: percent, MB/s and time left, drawn only when stderr is a
// terminal and the work runs longer than a blink, so scripts and logs never see it.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Progress.h"

// One line of the bar for `done` of `total` bytes after `elapsedSeconds`, at most 79 columns:
// " 42% [##########--------------]  123.4 MB/s  0:12 left".
std::string ProgressLine(uint64_t done, uint64_t total, double elapsedSeconds);

class ProgressBar {
public:
    // A bar for `totalBytes` bytes of work; `quiet` keeps it from ever showing.
    ProgressBar(uint64_t totalBytes, bool quiet);
    // Clears the bar's line if it was drawn.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Counts `bytes` more done; redraws at most ten times a second.
    void Advance(uint64_t bytes);

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool drawn_ = false;
    uint64_t total_;
    uint64_t done_ = 0;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDraw_ = start_;
};

// Turns a writer's 0…256 per output into bytes on the bar, `outputBytes` holding each output's.
// Outputs are told apart by the path they report, taken in the order they first appear, which is
// the order of the request.
class OutputsProgress : public ProgressTarget {
public:
    OutputsProgress(ProgressBar& bar, std::vector<uint64_t> outputBytes)
        : bar_(bar), bytes_(std::move(outputBytes)), reached_(bytes_.size(), 0) {}

    void Post(const char* path, uint32_t value) override;

private:
    ProgressBar& bar_;
    std::vector<uint64_t> bytes_;
    std::vector<uint64_t> reached_;
    std::map<std::string, size_t> seen_;
};
