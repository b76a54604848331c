#include "view/Overview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/File.h"
#include "platform/PageBytes.h"
#include "wave/DisplaySamples.h"
#include "wave/Document.h"
#include "wave/WaveInfo.h"

namespace {

// Small enough that the samples are still in the cache when they are scanned after the read,
// and that a stop waits for one read only; large enough that the calls cost nothing.
constexpr uint32_t kReadBytes = 256 * 1024;
constexpr uint64_t kCueRecordBytes = 24, kCueOffsetField = 20;
// A cue chunk larger than this is not read: 43,690 points are more than a strip can show.
constexpr uint64_t kMaxCueBytes = 4 + 43690 * kCueRecordBytes;

std::atomic<OverviewReadHook> readHook{nullptr};

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The frames (dwSampleOffset) of the cue points that lie inside the data, in the file's order.
// A missing, damaged or oversized cue chunk gives none.
std::vector<uint64_t> ReadCueFrames(const OverviewJob& job) {
    WaveInfo info;
    if (ReadWaveInfo(job.path.c_str(), &info) != WaveReadResult::Read) return {};
    const auto cue = std::find_if(info.chunks.begin(), info.chunks.end(), [](const ChunkInfo& c) {
        return std::memcmp(c.id, "cue ", 4) == 0;
    });
    if (cue == info.chunks.end() || cue->size < 4 || cue->size > kMaxCueBytes) return {};
    std::vector<uint8_t> body(cue->size);
    File file = File::OpenShared(job.path.c_str());
    if (!file.ReadAt(cue->offset + 8, body.data(), uint32_t(body.size()))) return {};
    const uint64_t points = Get32(body.data());
    if (4 + points * kCueRecordBytes > body.size()) return {};
    std::vector<uint64_t> frames;
    for (uint64_t i = 0; i < points; ++i) {
        const uint64_t frame = Get32(&body[4 + i * kCueRecordBytes + kCueOffsetField]);
        if (frame < job.frames) frames.push_back(frame);
    }
    return frames;
}

// The frames of one read: a whole number of pages where whole frames can fill that and still
// be about kReadBytes, so that every read begins at the same place within a page (reads of
// 24-bit frames that drift across the pages took about 4 % longer); whole frames otherwise.
uint32_t BufferFrames(uint32_t frameBytes) {
    const uint64_t whole = std::lcm(uint64_t{frameBytes}, uint64_t{4096});
    if (whole <= kReadBytes) return uint32_t(kReadBytes / whole * whole / frameBytes);
    return std::max<uint32_t>(1, kReadBytes / frameBytes);
}

// The running extremes of the span being read: the scan of each buffer's share merged in.
struct SpanExtremes {
    uint16_t channels = 0;
    int16_t mins[kMaxChannels] = {}, maxs[kMaxChannels] = {};
    bool any = false;

    void Merge(const uint8_t* frames, uint32_t count, const SampleFormat& format) {
        int16_t lo[kMaxChannels], hi[kMaxChannels];
        SpanPeaks(frames, count, format, lo, hi);
        for (uint16_t c = 0; c < channels; ++c) {
            mins[c] = any ? std::min(mins[c], lo[c]) : lo[c];
            maxs[c] = any ? std::max(maxs[c], hi[c]) : hi[c];
        }
        any = true;
    }
};

}  // namespace

void SetOverviewReadHook(OverviewReadHook hook) { readHook.store(hook); }

OverviewJob OverviewJobOf(const Document& doc) {
    return {.path = doc.path,
            .dataOffset = static_cast<uint64_t>(doc.dataOffset),
            .frames = static_cast<uint64_t>(doc.totalFrames),
            .format = doc.format};
}

uint32_t OverviewSpanCount(uint64_t frames) {
    return static_cast<uint32_t>(std::min<uint64_t>(frames, kOverviewSpans));
}

uint64_t OverviewSpanStart(uint32_t span, uint32_t count, uint64_t frames) {
    if (count == 0) return 0;
    // frames × span may pass 64 bits only beyond 2^52 frames; split it so it never does.
    return frames / count * span + frames % count * span / count;
}

double EnvelopeReach(const EnvelopeColumn& column) {
    const double magnitude = std::max(-double(column.min), double(column.max)) / 32768;
    if (magnitude <= 0) return 0;
    const double db = 20 * std::log10(magnitude);
    return std::clamp(1 - db / kEnvelopeFloorDb, 0.0, 1.0);
}

Overview::~Overview() { Stop(); }

void Overview::Start(OverviewJob job) {
    Clear();
    job_ = std::move(job);
    channels_ = std::min<uint16_t>(job_.format.channels, kMaxChannels);
    spanCount_ = job_.format.blockAlign && channels_ ? OverviewSpanCount(job_.frames) : 0;
    if (spanCount_ == 0) return;
    mins_.assign(size_t{spanCount_} * channels_, 0);
    maxs_.assign(size_t{spanCount_} * channels_, 0);
    thread_ = std::thread(&Overview::Build, this);
}

void Overview::Stop() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

void Overview::Clear() {
    Stop();
    ++generation_;
    job_ = {};
    spanCount_ = 0;
    channels_ = 0;
    mins_.clear();
    maxs_.clear();
    cues_.clear();
    done_.store(0);
    cuesRead_.store(false);
    cancel_.store(false);
    ended_.store(false);
}

const std::vector<uint64_t>& Overview::CueFrames() const {
    static const std::vector<uint64_t> none;
    return cuesRead_.load(std::memory_order_acquire) ? cues_ : none;
}

std::vector<EnvelopeColumn> Overview::Columns(int width) const {
    std::vector<EnvelopeColumn> columns;
    const uint32_t done = SpansDone();
    if (width <= 0 || spanCount_ == 0) return columns;
    for (int x = 0; x < width; ++x) {
        const uint32_t first = uint32_t(uint64_t(x) * spanCount_ / width);
        const uint32_t end = std::max(first + 1, uint32_t(uint64_t(x + 1) * spanCount_ / width));
        if (end > done) break;
        EnvelopeColumn column{Min(first, 0), Max(first, 0)};
        for (uint32_t span = first; span < end; ++span) {
            for (uint16_t c = 0; c < channels_; ++c) {
                column.min = std::min(column.min, Min(span, c));
                column.max = std::max(column.max, Max(span, c));
            }
        }
        columns.push_back(column);
    }
    return columns;
}

void Overview::StoreSpan(uint32_t span, const int16_t* mins, const int16_t* maxs) {
    std::copy_n(mins, channels_, &mins_[size_t{span} * channels_]);
    std::copy_n(maxs, channels_, &maxs_[size_t{span} * channels_]);
    done_.store(span + 1, std::memory_order_release);
}

// The worker: cue points first (a few small reads), then the data once, in order. Ends at the
// data's end, at the file's end or a failed read (the spans read so far stay, a last one cut
// short included), or when asked to.
void Overview::Build() {
    cues_ = ReadCueFrames(job_);
    cuesRead_.store(true, std::memory_order_release);

    const SampleFormat& format = job_.format;
    const uint32_t frameBytes = format.blockAlign;
    const uint32_t bufferFrames = BufferFrames(frameBytes);
    PageBytes buffer(size_t{bufferFrames} * frameBytes);
    File file = File::OpenShared(job_.path.c_str());
    bool readable = file.IsOpen() && file.Seek(job_.dataOffset);

    SpanExtremes span;
    span.channels = channels_;
    uint32_t index = 0;
    uint64_t frame = 0, spanEnd = OverviewSpanStart(1, spanCount_, job_.frames);
    while (readable && frame < job_.frames && !cancel_.load(std::memory_order_relaxed)) {
        if (OverviewReadHook hook = readHook.load()) hook();
        const uint32_t want = uint32_t(std::min<uint64_t>(bufferFrames, job_.frames - frame));
        uint32_t bytes = 0;  // a short read is the file's end or a failure: either ends the scan
        file.Read(buffer.data(), want * frameBytes, &bytes);
        const uint32_t got = bytes / frameBytes;
        readable = got == want;
        for (uint32_t at = 0; at < got;) {
            const uint32_t take = uint32_t(std::min<uint64_t>(got - at, spanEnd - frame));
            span.Merge(&buffer[size_t{at} * frameBytes], take, format);
            at += take;
            frame += take;
            if (frame == spanEnd) {
                StoreSpan(index++, span.mins, span.maxs);
                span.any = false;
                spanEnd = OverviewSpanStart(index + 1, spanCount_, job_.frames);
            }
        }
    }
    if (span.any && !cancel_.load()) StoreSpan(index, span.mins, span.maxs);
    ended_.store(true, std::memory_order_release);
}
