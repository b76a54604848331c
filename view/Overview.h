#pragma once
// The whole file at a glance: for each channel, the smallest and largest display value of each
// of up to 4,096 equal spans of the data's frames, and the frames of the file's cue points.
// A worker thread reads the data once, in order, through its own read handle (shared with
// readers) and a constant buffer; the UI thread draws the spans done so far while it runs.
// Holds the spans only, nothing that grows with the file.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "wave/SampleFormat.h"

struct Document;

constexpr uint32_t kOverviewSpans = 4096;

// What the worker reads, copied from the document before it starts.
struct OverviewJob {
    std::string path;
    uint64_t dataOffset = 0;  // file offset of the first sample byte
    uint64_t frames = 0;      // frames the data chunk declares
    SampleFormat format;
};

// The job for the document's data. UI thread.
OverviewJob OverviewJobOf(const Document& doc);

// 4,096 spans, or one per frame when the file has fewer frames.
uint32_t OverviewSpanCount(uint64_t frames);
// The first frame of span `span` of `count` over `frames`: span × frames / count, so that the
// spans' lengths differ by at most one frame and together hold every frame exactly once.
uint64_t OverviewSpanStart(uint32_t span, uint32_t count, uint64_t frames);

// One pixel column of the envelope: every channel together.
struct EnvelopeColumn {
    int16_t min;
    int16_t max;
};

// The strip's scale: decibels of full scale from kEnvelopeFloorDb to 0, the same for every
// file, so that it never changes while the strip fills and a quiet recording still shows.
constexpr double kEnvelopeFloorDb = -60;
// How far a column's envelope reaches from the strip's centre towards its edge, 0…1: its
// larger magnitude in decibels of full scale on that scale; 0 at the floor and below.
double EnvelopeReach(const EnvelopeColumn& column);

class Overview {
public:
    Overview() = default;
    ~Overview();
    Overview(const Overview&) = delete;
    Overview& operator=(const Overview&) = delete;

    // UI thread. Ends any build, forgets its spans, and starts a worker for `job`.
    void Start(OverviewJob job);
    // UI thread. Asks the worker to end and waits for it: it stops between two reads, one
    // buffer apart. The spans done so far stay.
    void Stop();
    // UI thread. Stop, then forget everything: nothing to show.
    void Clear();

    // What the UI thread reads while the worker runs. Counts up with every Start and Clear,
    // so that a change of file shows even when the counts are the same.
    uint64_t Generation() const { return generation_; }
    uint32_t SpanCount() const { return spanCount_; }
    uint64_t Frames() const { return job_.frames; }
    uint16_t Channels() const { return channels_; }
    // Spans whose values are final; the worker publishes them in order. A file that ends
    // before its data does leaves the rest undone.
    uint32_t SpansDone() const { return done_.load(std::memory_order_acquire); }
    // True from Start until the worker has ended, by itself or stopped.
    bool Building() const { return thread_.joinable() && !ended_.load(std::memory_order_acquire); }
    // Channel `channel` of span `span` < SpansDone().
    int16_t Min(uint32_t span, uint16_t channel) const { return mins_[span * channels_ + channel]; }
    int16_t Max(uint32_t span, uint16_t channel) const { return maxs_[span * channels_ + channel]; }
    // The cue points' frames in the file's order, once the worker has read them (empty before).
    const std::vector<uint64_t>& CueFrames() const;

    // The envelope at `width` columns over the whole file, from the spans done so far: column x
    // covers spans [x × count / width, (x + 1) × count / width), at least one. Ends at the first
    // column whose spans are not all done.
    std::vector<EnvelopeColumn> Columns(int width) const;

private:
    void Build();
    void StoreSpan(uint32_t span, const int16_t* mins, const int16_t* maxs);

    OverviewJob job_;
    uint64_t generation_ = 0;
    uint32_t spanCount_ = 0;
    uint16_t channels_ = 0;
    // Written by the worker for spans not yet published, read by the UI thread for those that
    // are; sized before the worker starts and not touched while it runs.
    std::vector<int16_t> mins_, maxs_;
    std::vector<uint64_t> cues_;
    std::atomic<uint32_t> done_{0};
    std::atomic<bool> cuesRead_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

// Test seam: called by the worker before each read of samples (null: nothing), so that a test
// can keep a build going while it acts.
using OverviewReadHook = void (*)();
void SetOverviewReadHook(OverviewReadHook hook);
