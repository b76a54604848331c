#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/RiffBuilder.h"
#include "view/PeakExtraction.h"
#include "wave/DisplaySamples.h"

namespace {

SampleFormat Format(uint32_t rate, uint16_t containerBytes, uint16_t channels,
                    SampleEncoding encoding = SampleEncoding::SignedInt) {
    SampleFormat f;
    f.encoding = containerBytes == 1 ? SampleEncoding::UnsignedInt : encoding;
    f.containerBytes = containerBytes;
    f.validBits = static_cast<uint16_t>(8 * containerBytes);
    f.channels = channels;
    f.rate = rate;
    f.blockAlign = static_cast<uint16_t>(containerBytes * channels);
    return f;
}

SampleFormat Float(uint32_t rate, uint16_t containerBytes, uint16_t channels) {
    return Format(rate, containerBytes, channels, SampleEncoding::Float);
}

std::string Name(const SampleFormat& f) {
    return std::to_string(f.rate) + " Hz " + std::to_string(8 * f.containerBytes) +
           (f.encoding == SampleEncoding::Float ? "-bit float " : "-bit ") +
           std::to_string(f.channels) + " ch";
}

// A region in memory: `bytes` cut into one-second blocks, the last one short.
class Region {
public:
    Region(const SampleFormat& format, std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        const uint32_t blockBytes = format.rate * format.blockAlign;
        const int count = static_cast<int>((bytes_.size() + blockBytes - 1) / blockBytes);
        EXPECT_EQ(InitChain(chain_, blockBytes, std::max(count, 1)), 1);
        size_t offset = 0;
        for (Block* b = chain_.head.next; b != &chain_.head; b = b->next) {
            b->length = static_cast<uint32_t>(std::min<size_t>(blockBytes, bytes_.size() - offset));
            std::memcpy(b->data, bytes_.data() + offset, b->length);
            offset += b->length;
        }
    }
    ~Region() { FreeChain(chain_); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    const BlockChain& Chain() const { return chain_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    BlockChain chain_;
    std::vector<uint8_t> bytes_;
};

// A store that frees itself, every entry set to `fill`.
struct Store {
    PeakStore peaks;
    explicit Store(int32_t width, int16_t fill = 0) {
        EXPECT_EQ(CreatePeakStore(peaks, width), 1);
        std::fill_n(peaks.min, size_t{kMaxChannels} * width, fill);
        std::fill_n(peaks.max, size_t{kMaxChannels} * width, fill);
    }
    ~Store() { FreePeakStore(peaks); }
};

// One column: min and max of each channel.
using Column = std::vector<int16_t>;

Column ColumnOf(const PeakStore& s, int32_t j, int channels) {
    Column c;
    for (int k = 0; k < channels; ++k) {
        c.push_back(s.Min(k)[j]);
        c.push_back(s.Max(k)[j]);
    }
    return c;
}

struct Expected {
    std::vector<Column> columns;  // the columns before the end
    int32_t end = -1;             // the column given the end marker, -1 when none
};

// Brute force over the region as one flat array of frames, blind to the blocks: column j covers
// the stride of frames from column 0's frame + j strides, cut only where the data end. Maxima
// stay above the end marker, as the display values promise.
Expected Reference(const std::vector<uint8_t>& bytes, const SampleFormat& f, uint32_t zoom,
                   uint32_t viewStart, int32_t width) {
    const uint64_t frames = bytes.size() / f.blockAlign;
    const uint64_t stride = std::max<uint32_t>(1, f.rate / zoom);
    const uint32_t leadIn = static_cast<uint32_t>(192ull * f.rate / zoom);
    const uint64_t first = viewStart > leadIn ? viewStart - leadIn : 0;
    Expected e;
    for (int32_t j = 0; j < width; ++j) {
        const uint64_t from = first + j * stride, to = std::min(from + stride, frames);
        if (from >= frames) {
            e.end = j;
            break;
        }
        Column c;
        for (int k = 0; k < f.channels; ++k) {
            int16_t lo = 32767, hi = -32767;
            for (uint64_t q = from; q < to; ++q) {
                const int16_t v =
                    DisplaySample(&bytes[q * f.blockAlign + k * f.containerBytes], f);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            c.push_back(lo);
            c.push_back(hi);
        }
        e.columns.push_back(c);
    }
    return e;
}

std::string Text(const Column& c) {
    std::string s;
    for (size_t k = 0; k < c.size(); k += 2)
        s += " " + std::to_string(c[k]) + "/" + std::to_string(c[k + 1]);
    return s;
}

// Every column before the reference's end equals it, and the end carries the marker.
void ExpectColumns(const PeakStore& s, const Expected& e, int channels, const std::string& what) {
    for (size_t j = 0; j < e.columns.size(); ++j) {
        const Column got = ColumnOf(s, static_cast<int32_t>(j), channels);
        if (got != e.columns[j]) {
            ADD_FAILURE() << what << ": column " << j << " is" << Text(got) << ", expected"
                          << Text(e.columns[j]);
            return;
        }
    }
    if (e.end >= 0) {
        EXPECT_EQ(s.Max(0)[e.end], kPeakEndMarker) << what << ": end " << e.end;
    }
}

// Whether some column of the view begins in one block and ends in the next.
bool SomeColumnStraddles(const SampleFormat& f, uint32_t zoom, uint32_t viewStart, int32_t width) {
    const uint64_t stride = std::max<uint32_t>(1, f.rate / zoom);
    const uint32_t leadIn = static_cast<uint32_t>(192ull * f.rate / zoom);
    const uint64_t first = viewStart > leadIn ? viewStart - leadIn : 0;
    for (int32_t j = 0; j < width; ++j) {
        const uint64_t from = first + j * stride;
        if (from / f.rate != (from + stride - 1) / f.rate) return true;
    }
    return false;
}

}  // namespace

TEST(PeakExtraction, StrideIsWholeFramesOfAColumn) {
    struct Case {
        uint32_t rate, zoom, frames;
    } cases[] = {{44100, 100, 441}, {12000, 63, 190}, {44056, 105, 419}, {44100, 44100, 1},
                 {8000, 20, 400},   {5, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PeakStrideFrames(c.rate, c.zoom), c.frames) << c.rate << " Hz, zoom " << c.zoom;
}

TEST(PeakExtraction, ColumnsBeginWhereTheViewSays) {
    // Staircase mono: each sample is its frame's index, so a column's minimum is its first frame.
    const SampleFormat mono = Format(44100, 2, 1);
    Region region(mono, StaircaseSamples({1, 1, 44100, 88200, 2, 16}, 30000));
    struct Case {
        uint32_t zoom, viewStart, leadBlank;
        int16_t firstFrame, lastFrame;  // of column 0
    } cases[] = {
        {100, 0, 84672, 0, 440},
        {100, 100000, 0, 15328, 15768},
        {100, 84672 + 441, 0, 441, 881},
        {44100, 1000, 0, 808, 808},  // one frame per column
    };
    for (const Case& c : cases) {
        Store store(64);
        PeakHistory history;
        EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{c.viewStart, c.zoom}, mono,
                               region.Chain(), store.peaks, history),
                  c.leadBlank);
        EXPECT_EQ(store.peaks.Min(0)[0], c.firstFrame) << c.viewStart;
        EXPECT_EQ(store.peaks.Max(0)[0], c.lastFrame) << c.viewStart;
        EXPECT_EQ(history.prevColumnZeroFrame, static_cast<uint32_t>(c.firstFrame));
    }
    Store store(64);
    PeakHistory history;
    ExtractPeaks(Columns::Rebuild, ViewState{1000, 44100}, mono, region.Chain(), store.peaks,
                 history);
    for (int j = 0; j < 64; ++j) EXPECT_EQ(store.peaks.Max(0)[j], 808 + j);
}

TEST(PeakExtraction, RebuildMatchesBruteForce) {
    struct Case {
        SampleFormat format;
        uint32_t zoom, viewStart, frames;
        int32_t width;
        bool mustStraddle;  // some column must span two blocks
    } cases[] = {
        {Format(44100, 2, 2), 100, 0, 3 * 44100 + 1234, 500, false},
        {Format(44100, 2, 1), 100, 100000, 3 * 44100, 500, false},
        {Format(44100, 1, 1), 100, 441000 / 4, 4 * 44100, 500, false},
        {Format(12000, 1, 2), 63, 5000, 36000, 300, true},
        {Format(12000, 2, 2), 21, 0, 30000, 100, true},
        {Format(44100, 2, 2), 44100, 44100 - 50, 2 * 44100, 300, false},
        {Format(8000, 1, 1), 20, 30000, 5 * 8000 + 7, 300, false},
        {Format(44100, 2, 2), 100, 0, 66150, 400, false},      // 1.5 s region, wide view
        {Format(44100, 2, 2), 100, 400000, 66150, 400, false},  // view past the data
        {Format(44056, 2, 2), 105, 30000, 4 * 44056 + 99, 500, true},
        {Format(44056, 3, 1), 105, 0, 3 * 44056, 400, true},
        {Format(12000, 3, 6), 63, 20000, 3 * 12000 + 5, 200, true},
        {Format(12000, 4, 3), 63, 0, 2 * 12000 + 1, 250, true},
        {Float(44056, 4, 2), 105, 50000, 3 * 44056, 400, true},
        {Float(12000, 8, 1), 63, 0, 2 * 12000, 250, true},
        {Format(44100, 2, 8), 100, 50000, 2 * 44100 + 3, 300, false},
        {Format(12000, 1, 64), 63, 0, 12000 + 300, 250, true},
    };
    for (const Case& c : cases) {
        const std::string name = Name(c.format) + ", zoom " + std::to_string(c.zoom);
        if (c.mustStraddle) {
            EXPECT_TRUE(SomeColumnStraddles(c.format, c.zoom, c.viewStart, c.width)) << name;
        }
        Region region(c.format, SeededBytes(c.frames, size_t{c.frames} * c.format.blockAlign));
        Store store(c.width, 7);
        PeakHistory history;
        const uint32_t leadIn = LeadIn(c.format.rate, c.zoom);
        EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{c.viewStart, c.zoom}, c.format,
                               region.Chain(), store.peaks, history),
                  c.viewStart < leadIn ? leadIn - c.viewStart : 0)
            << name;
        const Expected e = Reference(region.Bytes(), c.format, c.zoom, c.viewStart, c.width);
        ExpectColumns(store.peaks, e, c.format.channels, name);
        EXPECT_EQ(history.endColumn, e.end) << name;
    }
}

TEST(PeakExtraction, AColumnAcrossABlockEndTakesBothBlocks) {
    // Staircase 16-bit mono at 44,056 Hz, zoom 105: 419 frames a column, so the column that
    // holds frame 44,056 begins in the first block and ends in the second.
    const SampleFormat mono = Format(44056, 2, 1);
    Region region(mono, StaircaseSamples({1, 1, 44056, 88112, 2, 16}, 3 * 44056));
    Store store(300);
    PeakHistory history;
    const uint32_t viewStart = LeadIn(44056, 105);  // column 0 at frame 0
    ExtractPeaks(Columns::Rebuild, ViewState{viewStart, 105}, mono, region.Chain(), store.peaks,
                 history);
    const int32_t j = 44056 / 419;
    // The staircase's 16-bit values wrap, but not inside this column.
    EXPECT_EQ(store.peaks.Min(0)[j], static_cast<int16_t>(j * 419));
    EXPECT_EQ(store.peaks.Max(0)[j], static_cast<int16_t>(j * 419 + 418));
    EXPECT_GT(j * 419 + 418, 44056);
}

TEST(PeakExtraction, SampleValuesPerWidthAndChannels) {
    // 8-bit stereo: channel 1 spans 0..255, channel 2 sits at 128.
    const SampleFormat stereo8 = Format(8000, 1, 2);
    Region wide(stereo8, {0, 128, 255, 128, 128, 128});
    Store a(4);
    PeakHistory history;
    ExtractPeaks(Columns::Rebuild, ViewState{0, 8000}, stereo8, wide.Chain(), a.peaks, history);
    // The lowest sample's maximum stays one above the end marker, so it is still drawn.
    EXPECT_EQ(ColumnOf(a.peaks, 0, 2), (Column{-32768, -32767, 0, 0}));
    EXPECT_EQ(a.peaks.Max(0)[1], 32512);
    EXPECT_EQ(a.peaks.Max(0)[3], kPeakEndMarker);

    // Silence at the negative limit is data, not the end; mono writes lane 0 only.
    const SampleFormat mono8 = Format(8000, 1, 1);
    Region silent(mono8, std::vector<uint8_t>(8000, 0));
    Store b(50, 5);
    ExtractPeaks(Columns::Rebuild, ViewState{0, 20}, mono8, silent.Chain(), b.peaks, history);
    for (int j = 0; j < 20; ++j) {
        EXPECT_EQ(b.peaks.Max(0)[j], -32767);
        EXPECT_EQ(b.peaks.Min(1)[j], 5);
    }
    EXPECT_EQ(b.peaks.Max(0)[20], kPeakEndMarker);
    EXPECT_EQ(history.endColumn, 20);
}

TEST(PeakExtraction, ScrollMovesKeptColumnsAndComputesOnlyNewOnes) {
    for (const SampleFormat& format : {Format(44100, 2, 2), Format(44100, 2, 1),
                                       Format(44100, 3, 6)}) {
        SCOPED_TRACE(Name(format));
        Region region(format, SeededBytes(9, 20 * 44100 * format.blockAlign));
        const int32_t width = 400;
        const uint32_t zoom = 100;
        const int last = format.channels - 1;
        Store store(width);
        PeakHistory history;
        ViewState view{ViewStartOfPosition(1000, 44100, zoom), zoom};
        ExtractPeaks(Columns::Rebuild, view, format, region.Chain(), store.peaks, history);

        // Tag the last lane's minima and the lane past it: kept columns carry the last lane's
        // tag to their new place, new ones do not; lanes past the channels are never touched.
        auto tag = [&] {
            for (int j = 0; j < width; ++j) {
                store.peaks.Min(last)[j] = static_cast<int16_t>(1000 + j);
                store.peaks.Min(last + 1)[j] = static_cast<int16_t>(3000 + j);
            }
        };
        for (int step : {64, -64}) {
            tag();
            view.viewStart = ViewStartOfPosition(1000 + (step > 0 ? 64 : 0), 44100, zoom);
            ExtractPeaks(Columns::Reuse, view, format, region.Chain(), store.peaks, history);
            const Expected e = Reference(region.Bytes(), format, zoom, view.viewStart, width);
            const int32_t keptFrom = step > 0 ? 0 : 64, keptTo = step > 0 ? width - 64 : width;
            for (int j = 0; j < width; ++j) {
                const bool kept = j >= keptFrom && j < keptTo;
                Column expected = e.columns[j];
                if (kept) expected[2 * last] = static_cast<int16_t>(1000 + j + step);
                ASSERT_EQ(ColumnOf(store.peaks, j, format.channels), expected)
                    << step << " column " << j;
                ASSERT_EQ(store.peaks.Min(last + 1)[j], 3000 + j) << step << " column " << j;
            }
        }
    }
}

TEST(PeakExtraction, RandomScrollsMatchARebuild) {
    struct Case {
        SampleFormat format;
        uint32_t zoom, frames;
        int32_t width;
    } cases[] = {
        {Format(44100, 2, 2), 100, 6 * 44100 + 22050, 320},
        {Format(44100, 1, 1), 2940, 3 * 44100 + 999, 300},
        {Format(12000, 1, 2), 63, 4 * 12000 + 6000, 300},
        {Format(8000, 2, 1), 20, 10 * 8000 + 1, 200},
        {Format(22050, 2, 2), 22050, 2 * 22050 + 17, 200},
        {Format(44056, 2, 2), 105, 5 * 44056 + 300, 320},
        {Format(44056, 3, 6), 105, 3 * 44056 + 7, 300},
        {Format(12000, 2, 1), 25, 6 * 12000 + 11, 300},
        {Float(12000, 4, 3), 63, 4 * 12000, 300},
        {Format(48000, 4, 8), 100, 3 * 48000 + 1, 250},
    };
    for (const Case& c : cases) {
        const std::string name = Name(c.format) + ", zoom " + std::to_string(c.zoom);
        Region region(c.format, SeededBytes(c.zoom, size_t{c.frames} * c.format.blockAlign));
        const uint32_t rate = c.format.rate;
        const int64_t pixels = uint64_t{c.frames} * c.zoom / rate + 320;  // the scroll range
        const uint32_t framesPerColumn = PeakStrideFrames(rate, c.zoom);
        Store store(c.width);
        PeakHistory history;
        ViewState view{0, c.zoom};
        ExtractPeaks(Columns::Rebuild, view, c.format, region.Chain(), store.peaks, history);
        std::mt19937 random(c.frames);
        int64_t px = 0;
        for (int step = 0; step < 300; ++step) {
            const int64_t small = 1 + random() % 3, sign = random() % 2 ? 1 : -1;
            const uint32_t kind = random() % 7;
            if (kind == 4) {
                // A whole number of columns as the stride counts them: kept columns are reused.
                const int64_t moved = int64_t{view.viewStart} + sign * small * framesPerColumn;
                view.viewStart = static_cast<uint32_t>(std::clamp<int64_t>(moved, 0, c.frames));
            } else {
                switch (kind) {
                case 0: px += sign * small; break;
                case 1: px += sign * 64; break;
                case 2: px += sign * (c.width + random() % 100); break;
                case 3: px = random() % pixels; break;
                default: break;  // a move to a frame between columns, below
                }
                px = std::clamp<int64_t>(px, 0, pixels);
                view.viewStart = ViewStartOfPosition(static_cast<uint32_t>(px), rate, c.zoom);
                if (random() % 6 >= 4) view.viewStart += random() % framesPerColumn;
            }
            ExtractPeaks(Columns::Reuse, view, c.format, region.Chain(), store.peaks, history);
            const Expected e = Reference(region.Bytes(), c.format, c.zoom, view.viewStart, c.width);
            ExpectColumns(store.peaks, e, c.format.channels, name);
            if (HasFailure()) {
                ADD_FAILURE() << name << ": step " << step << ", viewStart " << view.viewStart;
                return;
            }
        }
    }
}

TEST(PeakExtraction, UnreadableFormatsReadAndWriteNothingButTheEnd) {
    // Blocks of 44,100 4-byte frames; each format below cannot be read from them.
    Region region(Format(44100, 2, 2), SeededBytes(3, 44100 * 4));
    SampleFormat lying = Format(44100, 2, 2);
    lying.blockAlign = 6;
    const SampleFormat cases[] = {SampleFormat{}, Format(44100, 4, 8), Float(44100, 8, 4), lying};
    for (const SampleFormat& format : cases) {
        Store store(8, 7);
        PeakHistory history;
        EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{0, 100}, format, region.Chain(),
                               store.peaks, history),
                  LeadIn(format.rate, 100));
        EXPECT_EQ(store.peaks.Max(0)[0], kPeakEndMarker) << Name(format);
        EXPECT_EQ(history.endColumn, 0);
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(store.peaks.Min(0)[j], 7);
            EXPECT_EQ(store.peaks.Min(1)[j], 7);
            if (j > 0) {
                EXPECT_EQ(store.peaks.Max(0)[j], 7);
            }
        }
    }
}

TEST(PeakExtraction, StoreWithoutColumnsWritesNothing) {
    const SampleFormat format = Format(44100, 2, 2);
    Region region(format, SeededBytes(3, 44100 * 4));
    PeakStore store;
    ASSERT_EQ(CreatePeakStore(store, 0), 1);
    EXPECT_NE(store.allocation, nullptr);
    PeakHistory history;
    EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{100000, 100}, format, region.Chain(), store,
                           history),
              0u);
    EXPECT_EQ(history.prevColumnZeroFrame, 15328u);  // kept up to date all the same
    FreePeakStore(store);
    EXPECT_EQ(store.allocation, nullptr);
}

TEST(PeakStore, OneZeroedBlockWithALaneForEveryChannel) {
    PeakStore store;
    ASSERT_EQ(CreatePeakStore(store, 801), 1);
    EXPECT_EQ(store.min, store.allocation);
    EXPECT_EQ(store.max, store.min + kMaxChannels * 801);
    EXPECT_EQ(store.Min(63) + 801, store.max);
    EXPECT_EQ(store.Max(1), store.max + 801);
    for (size_t k = 0; k < 2u * kMaxChannels * 801; ++k) ASSERT_EQ(store.min[k], 0);
    EXPECT_EQ(CreatePeakStore(store, -1), 0);  // the old store is released, none is left
    EXPECT_EQ(store.allocation, nullptr);
    EXPECT_EQ(store.peakWidth, 0);
}
