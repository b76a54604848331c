#pragma once
// Byte copying shared by the writers. Nothing here looks at a sample: spans of bytes go from an
// open source file to a position in another file, in the pieces that progress counts.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Clone.h"
#include "platform/File.h"
#include "platform/Progress.h"

// Reports positions within an output of `total` bytes as 0…256. An output under 256 bytes has
// no whole 1/256th, so it counts single bytes and the values are held at 256. A null target
// listens to nothing.
class WriteProgress {
public:
    WriteProgress(ProgressTarget* target, const char* path, uint64_t total)
        : target_(target), path_(path), divisor_(std::max<uint64_t>(total >> 8, 1)) {}
    void At(uint64_t byte) const {
        Post(static_cast<uint32_t>(std::min<uint64_t>(byte / divisor_, 256)));
    }
    void Done() const { Post(256); }

private:
    void Post(uint32_t value) const {
        if (target_) target_->Post(path_, value);
    }
    ProgressTarget* target_;
    const char* path_;
    uint64_t divisor_;
};

// Sample bytes are written in pieces of this size, so that progress moves during long writes.
constexpr uint32_t kPieceBytes = 0x40000;
// A long copy sends its output to disk in strides of this many bytes while the next stride is
// copied, so that the closing sync finds little left to do.
constexpr uint32_t kWritebackStride = 128 * kPieceBytes;

// Copies a span of `bytes` bytes of `source` from `from` to `to` in `out`, in pieces, with the
// blocks for the source's data reserved in `out` before it is written: when the span is longer
// than one piece, whole pieces at span offsets p = 0, kPieceBytes, ... while
// p + 2 × kPieceBytes < bytes, calling afterPiece(p) after each; then the rest (the whole span,
// possibly empty, when it is at most one piece) as the last piece, after which nothing is
// called. A non-null observer sees every byte copied. 1 on success.
template <typename AfterPiece>
int CopyInPieces(const File& source, uint64_t from, uint64_t bytes, File& out, uint64_t to,
                 AfterPiece afterPiece, ByteObserver* observer) {
    // Holes are looked for once for the whole span (on tmpfs each look walks the page cache), and
    // not at all in a file that has none.
    const std::vector<DataRun> runs = DataRunsOf(source, from, bytes);
    PageBytes& buffer = ThreadPageBuffer();
    uint64_t done = 0, flushed = 0;
    if (bytes > kPieceBytes) {
        // Blocks for the runs about to be written, taken at once; a hole takes none.
        for (const DataRun& run : runs) out.ReserveSpace(to + (run.from - from), run.bytes);
        for (uint64_t p = 0;; p += kPieceBytes) {
            if (!CopyRangeOfRuns(source, runs, from + p, out, to + p, kPieceBytes, buffer,
                                 observer, false))
                return 0;
            afterPiece(p);
            done = p + kPieceBytes;
            if (done - flushed >= kWritebackStride) {
                out.StartWriteback(to + flushed, done - flushed);
                flushed = done;
            }
            if (!(p + 2 * uint64_t{kPieceBytes} < bytes)) break;
        }
    }
    if (!CopyRangeOfRuns(source, runs, from + done, out, to + done, bytes - done, buffer,
                         observer))
        return 0;
    // The span's last stride goes to disk now rather than at the closing sync, so that the disk
    // writes it while the next span or part is copied.
    out.StartWriteback(to + flushed, bytes - flushed);
    return 1;
}

// Puts a span of `bytes` bytes of `source` from `from` at `to` in `out`, exactly as a copy would:
// the whole blocks that lie at the same offset within a block in both files are cloned where the
// filesystem shares blocks, the rest is copied by CopyInPieces (afterPiece(p) with p counted
// from the span's start; the observer sees only the copied bytes). `cloned` (may be null) learns
// what was cloned. 1 on success.
template <typename AfterPiece>
int CopySpanInPieces(const File& source, uint64_t from, uint64_t bytes, File& out, uint64_t to,
                     AfterPiece afterPiece, ByteObserver* observer = nullptr,
                     CloneOutcome* cloned = nullptr) {
    const RangeCopier copy = [&](uint64_t fromOffset, uint64_t toOffset, uint64_t count) {
        const uint64_t intoSpan = fromOffset - from;
        const auto shifted = [&](uint64_t p) { afterPiece(intoSpan + p); };
        return CopyInPieces(source, fromOffset, count, out, toOffset, shifted, observer);
    };
    const CloneOutcome outcome = CloneOrCopyRange(source, from, out, to, bytes, copy);
    if (cloned) *cloned = outcome;
    return outcome.ok;
}

// A span that needs no progress (header bytes, trailing chunks), cloned where it can be and
// otherwise copied as before, holes kept.
inline int CloneOrCopySpan(const File& source, uint64_t from, File& out, uint64_t to,
                           uint64_t bytes) {
    const RangeCopier copy = [&](uint64_t fromOffset, uint64_t toOffset, uint64_t count) {
        return CopyRange(source, fromOffset, out, toOffset, count);
    };
    return CloneOrCopyRange(source, from, out, to, bytes, copy).ok;
}
