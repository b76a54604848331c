#include "points/SilenceScan.h"

#include <algorithm>

#include "platform/File.h"
#include "platform/PageBytes.h"

namespace {

// Small enough that the samples are still in the cache when they are scanned after the read,
// and that a cancel waits for one read only; large enough that the calls cost nothing. As the
// overview reads.
constexpr uint32_t kReadBytes = 256 * 1024;

void Post(ProgressTarget* progress, const std::string& path, uint64_t done, uint64_t total) {
    if (progress) progress->Post(path.c_str(), uint32_t(total ? done * 256 / total : 256));
}

}  // namespace

bool SampleSourceOf(const std::string& path, const WaveInfo& info, SampleSource* source) {
    SampleFormat format;
    if (!DescribeSampleFormat(info.fmtBody.data(), info.fmtBody.size(), &format)) return false;
    *source = {.path = path,
               .dataOffset = info.dataOffset,
               .frames = info.dataBytes / format.blockAlign,
               .format = format};
    return true;
}

QuietRunScan FindQuietRuns(const SampleSource& source, uint64_t firstFrame, uint64_t endFrame,
                           const SilenceRule& rule, ProgressTarget* progress,
                           const std::atomic<bool>* cancel) {
    QuietRunScan scan;
    const uint32_t frameBytes = source.format.blockAlign;
    endFrame = std::min(endFrame, source.frames);
    if (frameBytes == 0 || firstFrame >= endFrame) return scan;
    const uint32_t bufferFrames = std::max<uint32_t>(1, kReadBytes / frameBytes);
    PageBytes buffer(size_t{bufferFrames} * frameBytes);
    File file = File::OpenShared(source.path.c_str());
    if (!file.IsOpen() || !file.Seek(source.dataOffset + firstFrame * frameBytes)) {
        scan.end = ScanEnd::ReadFailed;
        return scan;
    }
    QuietRunFinder finder(QuietTestFor(source.format, rule.decibels), rule.minFrames, firstFrame);
    const uint64_t total = endFrame - firstFrame;
    const uint64_t minFrames = std::max<uint64_t>(rule.minFrames, 1);
    Post(progress, source.path, 0, total);
    for (uint64_t frame = firstFrame; frame < endFrame;) {
        // Nothing left could make a run long enough.
        if (finder.OpenRun() + (endFrame - frame) < minFrames) break;
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            scan.end = ScanEnd::Cancelled;
            break;
        }
        const uint32_t want = uint32_t(std::min<uint64_t>(bufferFrames, endFrame - frame));
        uint32_t bytes = 0;  // a short read is the file's end or a failure: either ends the scan
        file.Read(buffer.data(), want * frameBytes, &bytes);
        const uint32_t got = bytes / frameBytes;
        finder.Feed(buffer.data(), got);
        frame += got;
        if (got != want) {
            scan.end = ScanEnd::ReadFailed;
            break;
        }
        Post(progress, source.path, frame - firstFrame, total);
    }
    scan.runs = finder.Finish();
    if (scan.end == ScanEnd::Done) Post(progress, source.path, total, total);
    return scan;
}

std::vector<uint64_t> GapMiddles(const std::vector<FrameRun>& gaps, uint64_t frames) {
    std::vector<uint64_t> points;
    for (const FrameRun& gap : gaps)
        if (gap.firstFrame > 0 && gap.End() < frames)
            points.push_back(gap.firstFrame + gap.frames / 2);
    return points;
}
