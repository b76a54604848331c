#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/RiffBuilder.h"
#include "view/PeakExtraction.h"

namespace {

PeakFormat Format(uint32_t rate, uint16_t bits, uint16_t channels) {
    return {rate, bits, channels, (bits / 8 * channels) >> 1};
}

WaveFormat Wave(const PeakFormat& f) {
    const uint16_t align = static_cast<uint16_t>(f.bits / 8 * f.channels);
    return {1, f.channels, f.rate, f.rate * align, align, f.bits};
}

// A region in memory: `bytes` cut into one-second blocks, the last one short.
class Region {
public:
    Region(const PeakFormat& format, std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        const uint32_t blockBytes = format.rate << format.frameShift;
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
        for (int16_t* a : {peaks.min1, peaks.max1, peaks.min2, peaks.max2})
            std::fill(a, a + width, fill);
    }
    ~Store() { FreePeakStore(peaks); }
};

struct Column {
    int16_t min1, max1, min2, max2;
    bool operator==(const Column&) const = default;
};

struct Expected {
    std::vector<Column> columns;  // the columns before the end
    int32_t end = -1;             // the column given the end marker, -1 when none
};

int16_t SampleAt(const std::vector<uint8_t>& bytes, size_t at, const PeakFormat& f, int channel) {
    if (f.bits == 8) return static_cast<int16_t>((bytes[at + channel] - 128) * 256);
    const size_t q = at + 2 * channel;
    return static_cast<int16_t>(bytes[q] | bytes[q + 1] << 8);
}

// Brute force over the region as one flat array: one-second blocks, a column covering one
// stride from its start but never crossing a block's end, the next beginning one stride on.
Expected Reference(const std::vector<uint8_t>& bytes, const PeakFormat& f, uint32_t zoom,
                   uint32_t viewStart, int32_t width) {
    const uint64_t blockBytes = uint64_t{f.rate} << f.frameShift;
    const uint32_t frameBytes = 1u << f.frameShift;
    const uint32_t stride = PeakStrideBytes(f.rate, zoom, f.frameShift);
    const uint32_t leadIn = 192ull * f.rate / zoom;
    uint64_t position = uint64_t{viewStart > leadIn ? viewStart - leadIn : 0} << f.frameShift;
    Expected e;
    for (int32_t j = 0; j < width; ++j) {
        const uint64_t block = position / blockBytes, offset = position % blockBytes;
        const uint64_t blockStart = block * blockBytes;
        const uint64_t length = blockStart < bytes.size()
                                    ? std::min<uint64_t>(blockBytes, bytes.size() - blockStart)
                                    : 0;
        if (offset >= length) {
            e.end = j;
            break;
        }
        const uint64_t stop = std::min<uint64_t>(offset + std::max(stride, frameBytes), length);
        Column c{32767, -32768, f.channels == 2 ? int16_t{32767} : int16_t{0},
                 f.channels == 2 ? int16_t{-32768} : int16_t{0}};
        for (uint64_t q = blockStart + offset; q < blockStart + stop; q += frameBytes) {
            c.min1 = std::min(c.min1, SampleAt(bytes, q, f, 0));
            c.max1 = std::max(c.max1, SampleAt(bytes, q, f, 0));
            if (f.channels == 2) {
                c.min2 = std::min(c.min2, SampleAt(bytes, q, f, 1));
                c.max2 = std::max(c.max2, SampleAt(bytes, q, f, 1));
            }
        }
        e.columns.push_back(c);
        const uint64_t next = offset + stride;
        position = next < blockBytes ? blockStart + next
                                     : blockStart + blockBytes + next % blockBytes;
    }
    return e;
}

// Every column before the reference's end equals it, and the end carries the marker.
void ExpectColumns(const PeakStore& s, const Expected& e, const char* what) {
    for (size_t j = 0; j < e.columns.size(); ++j) {
        const Column got{s.min1[j], s.max1[j], s.min2[j], s.max2[j]};
        if (!(got == e.columns[j])) {
            ADD_FAILURE() << what << ": column " << j << " is " << got.min1 << "/" << got.max1
                          << " " << got.min2 << "/" << got.max2 << ", expected "
                          << e.columns[j].min1 << "/" << e.columns[j].max1 << " "
                          << e.columns[j].min2 << "/" << e.columns[j].max2;
            return;
        }
    }
    if (e.end >= 0) {
        EXPECT_EQ(s.max1[e.end], kPeakEndMarker) << what << ": end " << e.end;
    }
}

}  // namespace

TEST(PeakExtraction, StrideIsWholeFramesOfAColumn) {
    struct Case {
        uint32_t rate, zoom;
        int32_t frameShift;
        uint32_t bytes;
    } cases[] = {
        {44100, 100, 2, 1764}, {44100, 100, 1, 882}, {44100, 100, 0, 441},
        {12000, 63, 1, 380},   {12000, 21, 2, 2284}, {44100, 44100, 2, 4},
        {44100, 44100, 0, 1},  {8000, 20, 1, 800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeakStrideBytes(c.rate, c.zoom, c.frameShift), c.bytes)
            << c.rate << " Hz, zoom " << c.zoom << ", shift " << c.frameShift;
}

TEST(PeakExtraction, ColumnsBeginWhereTheViewSays) {
    // Staircase mono: each sample is its frame's index, so a column's minimum is its first frame.
    const PeakFormat mono = Format(44100, 16, 1);
    Region region(mono, StaircaseSamples(Wave(mono), 30000));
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
        EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{c.viewStart, c.zoom}, mono, region.Chain(),
                               store.peaks, history),
                  c.leadBlank);
        EXPECT_EQ(store.peaks.min1[0], c.firstFrame) << c.viewStart;
        EXPECT_EQ(store.peaks.max1[0], c.lastFrame) << c.viewStart;
        EXPECT_EQ(history.prevColumnZeroFrame, static_cast<uint32_t>(c.firstFrame));
    }
    Store store(64);
    PeakHistory history;
    ExtractPeaks(Columns::Rebuild, ViewState{1000, 44100}, mono, region.Chain(), store.peaks, history);
    for (int j = 0; j < 64; ++j) EXPECT_EQ(store.peaks.max1[j], 808 + j);
}

TEST(PeakExtraction, RebuildMatchesBruteForce) {
    struct Case {
        const char* name;
        PeakFormat format;
        uint32_t zoom, viewStart, frames;
        int32_t width;
    } cases[] = {
        {"16-bit stereo", Format(44100, 16, 2), 100, 0, 3 * 44100 + 1234, 500},
        {"16-bit mono across blocks", Format(44100, 16, 1), 100, 100000, 3 * 44100, 500},
        {"8-bit mono", Format(44100, 8, 1), 100, 441000 / 4, 4 * 44100, 500},
        {"8-bit stereo, columns cut at block ends", Format(12000, 8, 2), 63, 5000, 36000, 300},
        {"16-bit stereo, 571 frames", Format(12000, 16, 2), 21, 0, 30000, 100},
        {"one frame per column", Format(44100, 16, 2), 44100, 44100 - 50, 2 * 44100, 300},
        {"low rate", Format(8000, 8, 1), 20, 30000, 5 * 8000 + 7, 300},
        {"1.5 s region, wide view", Format(44100, 16, 2), 100, 0, 66150, 400},
        {"view past the data", Format(44100, 16, 2), 100, 400000, 66150, 400},
    };
    for (const Case& c : cases) {
        const uint32_t frameBytes = 1u << c.format.frameShift;
        Region region(c.format, SeededBytes(c.frames, size_t{c.frames} * frameBytes));
        Store store(c.width, 7);
        PeakHistory history;
        const uint32_t leadIn = LeadIn(c.format.rate, c.zoom);
        EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{c.viewStart, c.zoom}, c.format, region.Chain(),
                               store.peaks, history),
                  c.viewStart < leadIn ? leadIn - c.viewStart : 0)
            << c.name;
        const Expected e = Reference(region.Bytes(), c.format, c.zoom, c.viewStart, c.width);
        ExpectColumns(store.peaks, e, c.name);
        EXPECT_EQ(history.endColumn, e.end) << c.name;
    }
    // The 1.5 s region: 150 columns of 441 frames, then the marker.
    const PeakFormat stereo = Format(44100, 16, 2);
    Region region(stereo, SeededBytes(1, 66150 * 4));
    EXPECT_EQ(Reference(region.Bytes(), stereo, 100, 0, 400).end, 150);
}

TEST(PeakExtraction, SampleValuesPerWidthAndChannels) {
    // 8-bit stereo: channel 1 spans 0..255, channel 2 sits at 128.
    const PeakFormat stereo8 = Format(8000, 8, 2);
    Region wide(stereo8, {0, 128, 255, 128, 128, 128});
    Store a(4);
    PeakHistory history;
    ExtractPeaks(Columns::Rebuild, ViewState{0, 8000}, stereo8, wide.Chain(), a.peaks, history);
    EXPECT_EQ((Column{a.peaks.min1[0], a.peaks.max1[0], a.peaks.min2[0], a.peaks.max2[0]}),
              (Column{-32768, -32768, 0, 0}));
    EXPECT_EQ(a.peaks.max1[1], 32512);
    EXPECT_EQ(a.peaks.max1[3], kPeakEndMarker);

    // An all-zero 8-bit column reads as the end marker's value; mono clears channel 2.
    const PeakFormat mono8 = Format(8000, 8, 1);
    Region silent(mono8, std::vector<uint8_t>(8000, 0));
    Store b(50, 5);
    ExtractPeaks(Columns::Rebuild, ViewState{0, 20}, mono8, silent.Chain(), b.peaks, history);
    for (int j = 0; j < 20; ++j) {
        EXPECT_EQ(b.peaks.max1[j], -32768);
        EXPECT_EQ(b.peaks.min2[j], 0);
        EXPECT_EQ(b.peaks.max2[j], 0);
    }
    EXPECT_EQ(history.endColumn, 20);
}

TEST(PeakExtraction, ScrollMovesKeptColumnsAndComputesOnlyNewOnes) {
    for (const PeakFormat& format : {Format(44100, 16, 2), Format(44100, 16, 1)}) {
        const uint32_t frameBytes = 1u << format.frameShift;
        Region region(format, SeededBytes(9, 20 * 44100 * frameBytes));
        const int32_t width = 400;
        const uint32_t zoom = 100;
        Store store(width);
        PeakHistory history;
        ViewState view{ViewStartOfPosition(1000, 44100, zoom), zoom};
        ExtractPeaks(Columns::Rebuild, view, format, region.Chain(), store.peaks, history);

        // Tag every column: kept columns carry their tag to the new place, new ones do not.
        auto tag = [&] {
            for (int j = 0; j < width; ++j) store.peaks.min2[j] = static_cast<int16_t>(1000 + j);
        };
        for (int step : {64, -64}) {
            tag();
            view.viewStart = ViewStartOfPosition(1000 + (step > 0 ? 64 : 0), 44100, zoom);
            ExtractPeaks(Columns::Reuse, view, format, region.Chain(), store.peaks, history);
            const Expected e = Reference(region.Bytes(), format, zoom, view.viewStart, width);
            const int32_t keptFrom = step > 0 ? 0 : 64, keptTo = step > 0 ? width - 64 : width;
            for (int j = 0; j < width; ++j) {
                const bool kept = j >= keptFrom && j < keptTo;
                EXPECT_EQ(store.peaks.min1[j], e.columns[j].min1) << step << " column " << j;
                EXPECT_EQ(store.peaks.max1[j], e.columns[j].max1) << step << " column " << j;
                if (format.channels == 1)  // mono moves only channel 1: the tags stay put
                    EXPECT_EQ(store.peaks.min2[j], kept ? 1000 + j : 0) << step << " column " << j;
                else if (kept)
                    EXPECT_EQ(store.peaks.min2[j], 1000 + j + step) << step << " column " << j;
                else
                    EXPECT_EQ(store.peaks.min2[j], e.columns[j].min2) << step << " column " << j;
            }
        }
    }
}

TEST(PeakExtraction, RandomScrollsMatchARebuild) {
    struct Case {
        const char* name;
        PeakFormat format;
        uint32_t zoom, frames;
        int32_t width;
    } cases[] = {
        {"44.1 kHz 16-bit stereo, 441 frames", Format(44100, 16, 2), 100, 6 * 44100 + 22050, 320},
        {"44.1 kHz 8-bit mono, 15 frames", Format(44100, 8, 1), 2940, 3 * 44100 + 999, 300},
        {"12 kHz 8-bit stereo, uneven columns", Format(12000, 8, 2), 63, 4 * 12000 + 6000, 300},
        {"8 kHz 16-bit mono, 400 frames", Format(8000, 16, 1), 20, 10 * 8000 + 1, 200},
        {"22.05 kHz 16-bit stereo, 1 frame", Format(22050, 16, 2), 22050, 2 * 22050 + 17, 200},
    };
    for (const Case& c : cases) {
        Region region(c.format, SeededBytes(c.zoom, size_t{c.frames} << c.format.frameShift));
        const uint32_t rate = c.format.rate;
        const int64_t pixels = uint64_t{c.frames} * c.zoom / rate + 320;  // the scroll range
        const uint32_t framesPerColumn = std::max(1u, rate / c.zoom);
        Store store(c.width);
        PeakHistory history;
        ViewState view{0, c.zoom};
        ExtractPeaks(Columns::Rebuild, view, c.format, region.Chain(), store.peaks, history);
        std::mt19937 random(c.frames);
        int64_t px = 0;
        for (int step = 0; step < 300; ++step) {
            const int64_t small = 1 + random() % 3, sign = random() % 2 ? 1 : -1;
            switch (random() % 6) {
            case 0: px += sign * small; break;
            case 1: px += sign * 64; break;
            case 2: px += sign * (c.width + random() % 100); break;
            case 3: px = random() % pixels; break;
            default: break;  // a move to a frame between columns, below
            }
            px = std::clamp<int64_t>(px, 0, pixels);
            view.viewStart = ViewStartOfPosition(static_cast<uint32_t>(px), rate, c.zoom);
            if (random() % 6 >= 4) view.viewStart += random() % framesPerColumn;
            ExtractPeaks(Columns::Reuse, view, c.format, region.Chain(), store.peaks, history);
            const Expected e = Reference(region.Bytes(), c.format, c.zoom, view.viewStart, c.width);
            ExpectColumns(store.peaks, e, c.name);
            if (HasFailure()) {
                ADD_FAILURE() << c.name << ": step " << step << ", viewStart " << view.viewStart;
                return;
            }
        }
    }
}

TEST(PeakExtraction, UnreadableFormatsReadAndWriteNothingButTheEnd) {
    Region region(Format(44100, 16, 2), SeededBytes(3, 44100 * 4));
    struct Case {
        uint16_t bits, channels;
        int32_t frameShift;
    } cases[] = {{24, 2, 2}, {16, 3, 2}, {32, 2, 3}, {16, 2, 1}, {8, 1, 2}};
    for (const Case& c : cases) {
        Store store(8, 7);
        PeakHistory history;
        const PeakFormat format{44100, c.bits, c.channels, c.frameShift};
        EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{0, 100}, format, region.Chain(), store.peaks, history),
                  84672u);
        EXPECT_EQ(store.peaks.max1[0], kPeakEndMarker) << c.bits << "/" << c.channels;
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(store.peaks.min1[j], 7);
            EXPECT_EQ(store.peaks.min2[j], 7);
            if (j > 0) {
                EXPECT_EQ(store.peaks.max1[j], 7);
            }
        }
    }
}

TEST(PeakExtraction, StoreWithoutColumnsWritesNothing) {
    const PeakFormat format = Format(44100, 16, 2);
    Region region(format, SeededBytes(3, 44100 * 4));
    PeakStore store;
    ASSERT_EQ(CreatePeakStore(store, 0), 1);
    EXPECT_NE(store.allocation, nullptr);
    PeakHistory history;
    EXPECT_EQ(ExtractPeaks(Columns::Rebuild, ViewState{100000, 100}, format, region.Chain(), store, history), 0u);
    EXPECT_EQ(history.prevColumnZeroFrame, 15328u);  // kept up to date all the same
    FreePeakStore(store);
    EXPECT_EQ(store.allocation, nullptr);
}

TEST(PeakStore, OneZeroedBlockOfFourArrays) {
    PeakStore store;
    ASSERT_EQ(CreatePeakStore(store, 801), 1);
    int16_t** table = static_cast<int16_t**>(store.allocation);
    const int16_t* arrays[] = {store.min1, store.max1, store.min2, store.max2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(table[k], arrays[k]);
        EXPECT_EQ(arrays[k], reinterpret_cast<int16_t*>(table + 4) + k * 801);
        for (int j = 0; j < 801; ++j) ASSERT_EQ(arrays[k][j], 0);
    }
    EXPECT_EQ(CreatePeakStore(store, -1), 0);  // the old store is released, none is left
    EXPECT_EQ(store.allocation, nullptr);
    EXPECT_EQ(store.peakWidth, 0);
}
