#include "view/PeakExtraction.h"

#include <algorithm>
#include <cstring>

#include "wave/DisplaySamples.h"

// Column j begins j strides after column 0, whatever the blocks: a column that straddles the
// end of a one-second block takes the rest of its frames from the next block, so the picture is
// the same wherever the block boundaries fall. A column's place therefore depends only on the
// frame at which column 0 begins, which is what lets a sideways move keep columns.

namespace {

struct Layout {
    const BlockChain& chain;
    const SampleFormat& format;
    uint32_t stride;       // frames per column
    uint32_t blockFrames;  // frames of a full block
    int lanes;             // channels in use, 1 … kMaxChannels
};

// True when the chain's blocks hold whole frames of the format.
bool Readable(const SampleFormat& format, const BlockChain& chain) {
    return format.channels >= 1 && format.channels <= kMaxChannels && format.blockAlign != 0 &&
           format.blockAlign == format.channels * format.containerBytes &&
           chain.blockBytes != 0 && chain.blockBytes % format.blockAlign == 0;
}

uint32_t FramesIn(const Block& block, const Layout& layout) {
    return block.length / layout.format.blockAlign;
}

// Where a column's next frame lies: a block and a frame inside it.
struct Cursor {
    const Block* block = nullptr;
    uint32_t frame = 0;
};

// The cursor at region frame `frame`; false when the data end before it. A block shorter than a
// full one ends the data.
bool Locate(const Layout& layout, uint64_t frame, Cursor& at) {
    const Block* b = layout.chain.head.next;
    for (uint64_t index = frame / layout.blockFrames;; --index) {
        if (b == nullptr || b == &layout.chain.head) return false;
        if (index == 0) break;
        if (FramesIn(*b, layout) < layout.blockFrames) return false;
        b = b->next;
    }
    at = {b, static_cast<uint32_t>(frame % layout.blockFrames)};
    return at.frame < FramesIn(*b, layout);
}

// Scans up to `frames` frames from the cursor into lo/hi, moving the cursor past them and into
// the following block where the column straddles a block's end. Returns the frames scanned:
// fewer where the data end.
uint32_t ScanColumn(const Layout& layout, Cursor& at, uint32_t frames, int16_t* lo, int16_t* hi) {
    uint32_t scanned = 0;
    int16_t partLo[kMaxChannels], partHi[kMaxChannels];
    while (scanned < frames && at.block != nullptr) {
        const uint32_t inBlock = FramesIn(*at.block, layout);
        const uint32_t n = std::min(frames - scanned, inBlock - at.frame);
        const uint8_t* first = at.block->data + size_t{at.frame} * layout.format.blockAlign;
        if (scanned == 0) {
            SpanPeaks(first, n, layout.format, lo, hi);
        } else {
            SpanPeaks(first, n, layout.format, partLo, partHi);
            for (int c = 0; c < layout.lanes; ++c) {
                lo[c] = std::min(lo[c], partLo[c]);
                hi[c] = std::max(hi[c], partHi[c]);
            }
        }
        scanned += n;
        at.frame += n;
        if (at.frame < inBlock) break;
        // The block is used up: the data go on only after a full block with a successor.
        const Block* next = at.block->next;
        const bool more = inBlock == layout.blockFrames && next != &layout.chain.head;
        at = more ? Cursor{next, 0} : Cursor{};
    }
    return scanned;
}

// Computes columns first..end-1, column `first` beginning at region frame `frame`. Returns the
// column given the end marker, or -1 when every column got data.
int32_t ComputeColumns(const Layout& layout, PeakStore& store, int32_t first, int32_t end,
                       uint64_t frame) {
    Cursor at;
    if (!Locate(layout, frame, at)) {
        store.Max(0)[first] = kPeakEndMarker;
        return first;
    }
    int16_t lo[kMaxChannels], hi[kMaxChannels];
    for (int32_t j = first; j < end; ++j) {
        if (ScanColumn(layout, at, layout.stride, lo, hi) == 0) {
            store.Max(0)[j] = kPeakEndMarker;
            return j;
        }
        for (int c = 0; c < layout.lanes; ++c) {
            store.Min(c)[j] = lo[c];
            store.Max(c)[j] = hi[c];
        }
    }
    return -1;
}

// Moves `count` columns of the lanes in use from `from` to `to`; the ranges may overlap.
void MoveColumns(PeakStore& store, int lanes, int32_t from, int32_t to, int32_t count) {
    const size_t bytes = static_cast<size_t>(count) * sizeof(int16_t);
    for (int c = 0; c < lanes; ++c) {
        std::memmove(store.Min(c) + to, store.Min(c) + from, bytes);
        std::memmove(store.Max(c) + to, store.Max(c) + from, bytes);
    }
}

// After a sideways move from column-0 frame `previous` to `current`, moves the columns still
// in view and computes the new ones. False when the move is not a whole number of columns
// (kept columns would be off by a fraction of a column, and repeated small moves would drift)
// or spans the view: then every column must be computed.
bool ShiftColumns(const Layout& layout, uint32_t previous, uint32_t current, PeakStore& store,
                  PeakHistory& history) {
    if (current == previous) return true;
    const int32_t width = store.peakWidth;
    const bool later = current > previous;
    const uint64_t distance = later ? current - previous : previous - current;
    if (distance % layout.stride != 0 || distance / layout.stride >= uint64_t(width)) return false;
    const int32_t s = static_cast<int32_t>(distance / layout.stride);

    if (later) {
        // Columns past the old end marker hold values of earlier views: never keep them.
        if (history.endColumn >= 0 && history.endColumn < s) {
            store.Max(0)[0] = kPeakEndMarker;
            history.endColumn = 0;
            return true;
        }
        MoveColumns(store, layout.lanes, s, 0, width - s);
        if (history.endColumn >= 0)
            history.endColumn -= s;  // the data end inside the kept columns
        else
            history.endColumn = ComputeColumns(layout, store, width - s, width,
                                               previous + static_cast<uint64_t>(width) * layout.stride);
        return true;
    }
    MoveColumns(store, layout.lanes, 0, s, width - s);
    const int32_t end = ComputeColumns(layout, store, 0, s, current);
    if (end >= 0)
        history.endColumn = end;
    else if (history.endColumn >= 0)
        history.endColumn = history.endColumn + s < width ? history.endColumn + s : -1;
    return true;
}

}  // namespace

uint32_t PeakStrideFrames(uint32_t rate, uint32_t zoom) {
    return std::max<uint32_t>(1, zoom == 0 ? rate : rate / zoom);
}

uint32_t ExtractPeaks(Columns columns, const ViewState& view, const SampleFormat& format,
                      const BlockChain& chain, PeakStore& store, PeakHistory& history) {
    const uint32_t leadIn = LeadIn(format.rate, view.zoom);
    const uint32_t columnZeroFrame = view.viewStart >= leadIn ? view.viewStart - leadIn : 0;
    const uint32_t leadBlank = view.viewStart < leadIn ? leadIn - view.viewStart : 0;
    const uint32_t previous = history.prevColumnZeroFrame;
    history.prevColumnZeroFrame = columnZeroFrame;
    if (store.peakWidth <= 0) return leadBlank;

    if (!Readable(format, chain)) {
        // Nothing is read for frames the blocks do not hold whole: the view shows no waveform.
        store.Max(0)[0] = kPeakEndMarker;
        history.endColumn = 0;
        return leadBlank;
    }
    const Layout layout{chain, format, PeakStrideFrames(format.rate, view.zoom),
                        chain.blockBytes / format.blockAlign, format.channels};
    if (columns == Columns::Rebuild ||
        !ShiftColumns(layout, previous, columnZeroFrame, store, history))
        history.endColumn = ComputeColumns(layout, store, 0, store.peakWidth, columnZeroFrame);
    return leadBlank;
}
