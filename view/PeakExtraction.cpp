#include "view/PeakExtraction.h"

#include <algorithm>
#include <cstring>

// Columns are laid out block by block: inside a block each column begins one stride after the
// previous one and is cut at the block's end; the first column of the next block begins where
// the stride, carried over the block's end, lands. A column's place therefore depends only on
// the region byte at which column 0 begins, which is what lets a sideways move keep columns.

namespace {

struct Peaks {
    int16_t min1, max1, min2, max2;
};

inline int16_t Sample8(const uint8_t* p) { return static_cast<int16_t>((p[0] - 128) * 256); }
inline int16_t Sample16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

template <int Bits>
inline int16_t Sample(const uint8_t* p) {
    if constexpr (Bits == 8) return Sample8(p);
    else return Sample16(p);
}

// Smallest and largest value per channel of `frames` frames (at least one) from `frame`.
template <int Bits, int Channels>
Peaks ScanColumn(const uint8_t* frame, uint32_t frames) {
    constexpr int kSampleBytes = Bits / 8;
    constexpr int kFrameBytes = kSampleBytes * Channels;
    int16_t min1 = Sample<Bits>(frame), max1 = min1;
    int16_t min2 = 0, max2 = 0;
    if constexpr (Channels == 2) min2 = max2 = Sample<Bits>(frame + kSampleBytes);
    for (uint32_t i = 1; i < frames; ++i) {
        const uint8_t* f = frame + i * kFrameBytes;
        const int16_t v1 = Sample<Bits>(f);
        min1 = std::min(min1, v1);
        max1 = std::max(max1, v1);
        if constexpr (Channels == 2) {
            const int16_t v2 = Sample<Bits>(f + kSampleBytes);
            min2 = std::min(min2, v2);
            max2 = std::max(max2, v2);
        }
    }
    return {min1, max1, min2, max2};
}

using ScanFn = Peaks (*)(const uint8_t*, uint32_t);

struct Layout {
    const BlockChain& chain;
    ScanFn scan;
    uint32_t stride;      // bytes per column
    uint32_t blockBytes;  // bytes of a full block
    int32_t frameShift;
    bool stereo;
};

// The scanner for the format, or null for a format whose frames cannot be read safely: only
// 8/16-bit mono/stereo whose frameShift matches, in blocks of whole frames.
ScanFn SelectScan(const PeakFormat& format, const BlockChain& chain) {
    if ((format.bits != 8 && format.bits != 16) || (format.channels != 1 && format.channels != 2))
        return nullptr;
    const int32_t frameShift = (format.bits / 8 * format.channels) >> 1;
    if (format.frameShift != frameShift || chain.blockBytes == 0 ||
        chain.blockBytes % (1u << frameShift) != 0)
        return nullptr;
    if (format.bits == 8) return format.channels == 1 ? ScanColumn<8, 1> : ScanColumn<8, 2>;
    return format.channels == 1 ? ScanColumn<16, 1> : ScanColumn<16, 2>;
}

// The region byte at which the column `columns` after the one at `position` begins.
uint64_t Advance(uint64_t position, uint32_t columns, const Layout& layout) {
    if (layout.stride == 0) return position;
    while (columns > 0) {
        const uint64_t blockStart = position - position % layout.blockBytes;
        const uint64_t offset = position - blockStart;
        const uint64_t left = (layout.blockBytes - offset + layout.stride - 1) / layout.stride;
        if (columns < left) return position + uint64_t{columns} * layout.stride;
        columns -= static_cast<uint32_t>(left);
        position = blockStart + layout.blockBytes +
                   (offset + left * layout.stride) % layout.blockBytes;
    }
    return position;
}

// The block and offset holding region byte `position`; false when the data end before it.
// A block shorter than a full one ends the data.
bool Locate(const Layout& layout, uint64_t position, const Block*& block, uint64_t& offset) {
    const Block* b = layout.chain.head.next;
    for (uint64_t index = position / layout.blockBytes;; --index) {
        if (b == nullptr || b == &layout.chain.head) return false;
        if (index == 0) break;
        if (b->length < layout.blockBytes) return false;
        b = b->next;
    }
    offset = position % layout.blockBytes;
    if (offset >= b->length) return false;
    block = b;
    return true;
}

// Computes columns first..end-1, column `first` beginning at region byte `position`. Returns
// the column given the end marker, or -1 when every column got data.
int32_t ComputeColumns(const Layout& layout, PeakStore& store, int32_t first, int32_t end,
                       uint64_t position) {
    const Block* block = nullptr;
    uint64_t p = 0;
    if (!Locate(layout, position, block, p)) {
        store.max1[first] = kPeakEndMarker;
        return first;
    }
    const uint32_t frameBytes = 1u << layout.frameShift;
    const uint32_t strideFrames = layout.stride >> layout.frameShift;
    for (int32_t j = first;;) {
        const uint64_t framesLeft = (block->length - p + frameBytes - 1) >> layout.frameShift;
        const uint32_t frames = static_cast<uint32_t>(
            std::max<uint64_t>(1, std::min<uint64_t>(strideFrames, framesLeft)));
        const Peaks peaks = layout.scan(block->data + p, frames);
        store.min1[j] = peaks.min1;
        store.max1[j] = peaks.max1;
        store.min2[j] = peaks.min2;
        store.max2[j] = peaks.max2;
        if (j + 1 >= end) return -1;
        ++j;
        p += layout.stride;
        // A column never continues into the next block.
        while (p >= block->length) {
            if (block == &layout.chain.head || block->length < layout.blockBytes) {
                store.max1[j] = kPeakEndMarker;
                return j;
            }
            p %= layout.blockBytes;
            block = block->next;
        }
    }
}

// Moves `count` columns of the arrays in use from `from` to `to`; the ranges may overlap.
void MoveColumns(PeakStore& store, bool stereo, int32_t from, int32_t to, int32_t count) {
    int16_t* arrays[] = {store.min1, store.max1, store.min2, store.max2};
    const size_t bytes = static_cast<size_t>(count) * sizeof(int16_t);
    for (int k = 0; k < (stereo ? 4 : 2); ++k)
        std::memmove(arrays[k] + to, arrays[k] + from, bytes);
}

// After a sideways move from column-0 frame `previous` to `current`, moves the columns still
// in view and computes the new ones. False when the move is not a whole number of columns of
// the same layout (kept columns would be off by a fraction of a column, and repeated small
// moves would drift) or spans the view: then every column must be computed.
bool ShiftColumns(const Layout& layout, uint32_t zoom, uint32_t rate, uint32_t previous,
                  uint32_t current, PeakStore& store, PeakHistory& history) {
    if (current == previous) return true;
    const int32_t width = store.peakWidth;
    const bool later = current > previous;
    const uint64_t distance = later ? current - previous : previous - current;
    const uint64_t columns = uint64_t{zoom} * distance / rate;
    if (columns == 0 || columns >= static_cast<uint64_t>(width)) return false;
    const int32_t s = static_cast<int32_t>(columns);
    const uint64_t oldStart = uint64_t{previous} << layout.frameShift;
    const uint64_t newStart = uint64_t{current} << layout.frameShift;
    if (later ? Advance(oldStart, s, layout) != newStart : Advance(newStart, s, layout) != oldStart)
        return false;

    if (later) {
        // Columns past the old end marker hold values of earlier views: never keep them.
        if (history.endColumn >= 0 && history.endColumn < s) {
            store.max1[0] = kPeakEndMarker;
            history.endColumn = 0;
            return true;
        }
        MoveColumns(store, layout.stereo, s, 0, width - s);
        if (history.endColumn >= 0)
            history.endColumn -= s;  // the data end inside the kept columns
        else
            history.endColumn = ComputeColumns(layout, store, width - s, width,
                                               Advance(oldStart, width, layout));
        return true;
    }
    MoveColumns(store, layout.stereo, 0, s, width - s);
    const int32_t end = ComputeColumns(layout, store, 0, s, newStart);
    if (end >= 0)
        history.endColumn = end;
    else if (history.endColumn >= 0)
        history.endColumn = history.endColumn + s < width ? history.endColumn + s : -1;
    return true;
}

}  // namespace

uint32_t PeakStrideBytes(uint32_t rate, uint32_t zoom, int32_t frameShift) {
    if (frameShift < 0 || frameShift > 2) return 0;
    const uint64_t bytes = (uint64_t{rate} << frameShift) / zoom;
    return static_cast<uint32_t>(bytes & ~((uint64_t{1} << frameShift) - 1));
}

uint32_t ExtractPeaks(Columns columns, const ViewState& view, const PeakFormat& format,
                      const BlockChain& chain, PeakStore& store, PeakHistory& history) {
    const uint32_t leadIn = LeadIn(format.rate, view.zoom);
    const uint32_t columnZeroFrame = view.viewStart >= leadIn ? view.viewStart - leadIn : 0;
    const uint32_t leadBlank = view.viewStart < leadIn ? leadIn - view.viewStart : 0;
    const uint32_t previous = history.prevColumnZeroFrame;
    history.prevColumnZeroFrame = columnZeroFrame;
    if (store.peakWidth <= 0) return leadBlank;

    const ScanFn scan = SelectScan(format, chain);
    if (scan == nullptr) {
        // Nothing is read for a format we cannot count in frames: the view shows no waveform.
        store.max1[0] = kPeakEndMarker;
        history.endColumn = 0;
        return leadBlank;
    }
    const uint32_t stride = PeakStrideBytes(format.rate, view.zoom, format.frameShift);
    const Layout layout{chain, scan, stride, chain.blockBytes, format.frameShift,
                        format.channels == 2};
    const bool rebuild = columns == Columns::Rebuild;
    if (rebuild || !ShiftColumns(layout, view.zoom, format.rate, previous, columnZeroFrame,
                                 store, history))
        history.endColumn = ComputeColumns(layout, store, 0, store.peakWidth,
                                           uint64_t{columnZeroFrame} << format.frameShift);
    return leadBlank;
}
