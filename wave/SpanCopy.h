#pragma once
// Byte copying shared by the split and join writers. Nothing here looks at a sample: spans of
// bytes go from a mapped source to a position in a file, in the pieces that progress counts.
#include <algorithm>
#include <cstdint>

#include "platform/File.h"
#include "platform/Progress.h"
#include "wave/WaveLayout.h"

// What a writer knows of one input, read afresh by ReadWaveFacts.
struct WaveFacts {
    WaveFormat format;
    uint32_t dataSize, dataOffset, fileSize;
    // File offset of the first byte after the samples.
    uint64_t SamplesEnd() const { return uint64_t{dataOffset} + dataSize; }
    uint32_t TrailingBytes() const { return static_cast<uint32_t>(fileSize - SamplesEnd()); }
};

// Reads the layout of `path`; refuses (0) a data chunk that claims more bytes than the file
// holds, so that no span reaches past the end.
int ReadWaveFacts(const char* path, WaveFacts* facts);
// 1 when the mapped view is still the file the facts were read from (same size).
inline int ViewMatches(const MappedView& view, const WaveFacts& facts) {
    return view.IsValid() && view.Size() == facts.fileSize ? 1 : 0;
}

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
// A long copy works in strides of this many bytes: each stride's source pages are mapped in one
// call before it and let go after it (one madvise per piece costs more than it saves), and its
// output bytes are sent to disk while the next stride is copied.
constexpr uint32_t kReleaseStride = 128 * kPieceBytes;

// Writes `bytes` bytes of `view` from `from` at `to` in `out`. 1 on success.
int CopyBytes(const MappedView& view, uint64_t from, uint32_t bytes, File& out, uint64_t to);

// Writes a span of `bytes` bytes like CopyBytes, in pieces: when the span is longer than one
// piece, whole pieces at span offsets p = 0, kPieceBytes, ... while p + 2 × kPieceBytes < bytes,
// calling afterPiece(p) after each; then the rest (the whole span, possibly empty, when it is
// at most one piece) as the last piece, after which nothing is called. 1 on success.
template <typename AfterPiece>
int CopySpanInPieces(const MappedView& view, uint64_t from, uint32_t bytes, File& out, uint64_t to,
                     AfterPiece afterPiece) {
    uint64_t done = 0, released = 0;
    if (bytes > kPieceBytes) {
        for (uint64_t p = 0;; p += kPieceBytes) {
            if (p % kReleaseStride == 0)
                view.PopulatePages(from + p, std::min<uint64_t>(kReleaseStride, bytes - p));
            if (!CopyBytes(view, from + p, kPieceBytes, out, to + p)) return 0;
            afterPiece(static_cast<uint32_t>(p));
            done = p + kPieceBytes;
            if (done - released >= kReleaseStride) {
                view.ReleasePages(from + released, done - released);
                out.StartWriteback(to + released, done - released);
                released = done;
            }
            if (!(p + 2 * uint64_t{kPieceBytes} < bytes)) break;
        }
    }
    if (!CopyBytes(view, from + done, static_cast<uint32_t>(bytes - done), out, to + done)) return 0;
    view.ReleasePages(from + released, bytes - released);
    return 1;
}

// Rewrites the RIFF size (offset 4) and the data chunk's size (dataOffset − 4), little-endian.
int WriteSizeFields(File& out, uint32_t dataOffset, uint32_t dataSize, uint32_t riffSize);
