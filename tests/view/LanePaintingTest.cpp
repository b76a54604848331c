// The view's lanes drawn straight from records, for every format the document may hold: the
// picture does not depend on how a file was loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "view/ViewPainting.h"
#include "tests/view/PaintingFixture.h"

namespace {

constexpr int kWidth = 400, kHeight = 456;
constexpr int kColumn = 150;  // clear of the label at the top left; the data end at 200

SampleFormat Format(uint16_t containerBytes, uint16_t channels,
                    SampleEncoding encoding = SampleEncoding::SignedInt) {
    SampleFormat f;
    f.encoding = encoding;
    f.containerBytes = containerBytes;
    f.validBits = static_cast<uint16_t>(8 * containerBytes);
    f.channels = channels;
    f.rate = 44100;
    f.blockAlign = static_cast<uint16_t>(containerBytes * channels);
    return f;
}

// The records of one view over two seconds of frames, painted without a widget.
class LaneView {
public:
    // `frame(f, c)` gives sample c of frame f as its stored bytes.
    template <typename SampleBytes>
    LaneView(const SampleFormat& format, SampleBytes frame) {
        doc.format = format;
        doc.rate = format.rate;
        const uint32_t blockBytes = format.rate * format.blockAlign;
        EXPECT_EQ(InitChain(chain, blockBytes, 2), 1);
        uint32_t f = 0;
        for (Block& b : chain) {
            b.length = blockBytes;
            for (uint32_t at = 0; at < blockBytes; ++f)
                for (uint16_t c = 0; c < format.channels; ++c, at += format.containerBytes) {
                    const std::vector<uint8_t> bytes = frame(f, c);
                    std::memcpy(b.data + at, bytes.data(), format.containerBytes);
                }
        }
        region.regionLength = 2 * format.rate;
        view.zoom = 100;
        view.viewStart = 0;  // column 0 at frame 0; the marks and labels at the left edge
        EXPECT_EQ(CreateViewResources(peaks, surface, kWidth, kHeight), 1);
    }
    ~LaneView() {
        DestroyViewResources(peaks, surface);
        FreeChain(chain);
    }
    QImage Paint() {
        PaintView({doc, chain, region, view, peaks, history, surface, points}, nullptr,
                  Columns::Rebuild);
        return SurfaceImage(surface);
    }
    // Rows of kColumn in the waveform's colour.
    std::vector<int> WaveRows() {
        const QImage image = Paint();
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(kColumn, y) == kWaveform) rows.push_back(y);
        return rows;
    }

private:
    Document doc;
    BlockChain chain;
    EditRegion region;
    ViewState view;
    PeakStore peaks;
    PeakHistory history;
    Surface surface;
    WindowPoints points;
};

std::vector<uint8_t> Int16(int16_t v) { return {uint8_t(v & 0xFF), uint8_t(uint16_t(v) >> 8)}; }

template <typename T>
std::vector<uint8_t> BytesOf(T v) {
    std::vector<uint8_t> bytes(sizeof v);
    std::memcpy(bytes.data(), &v, sizeof v);
    return bytes;
}

std::vector<int> Span(int from, int to) {  // rows from..to, both included
    std::vector<int> rows;
    for (int y = from; y <= to; ++y) rows.push_back(y);
    return rows;
}

std::vector<int> Joined(std::vector<std::vector<int>> parts) {
    std::vector<int> rows;
    for (const auto& p : parts) rows.insert(rows.end(), p.begin(), p.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

// Full scale up and down in every channel: each lane's bar fills exactly its own rows.
TEST_F(PaintingTest, EachChannelFillsItsOwnLane) {
    struct Case {
        uint16_t channels;
        std::vector<int> rows;
    };
    // Beyond two channels a lane is 456 / channels rows, its full scale one row short of the
    // next lane; the rows left over at the bottom stay white.
    const Case cases[] = {
        {1, Joined({Span(0, 228), {342}})},  // mono: the flat lower half, as always
        {2, Span(0, 455)},
        {3, Joined({Span(0, 150), Span(152, 302), Span(304, 454)})},
        {6, Joined({Span(0, 74), Span(76, 150), Span(152, 226), Span(228, 302), Span(304, 378),
                    Span(380, 454)})},
        {8, Joined({Span(0, 56), Span(57, 113), Span(114, 170), Span(171, 227), Span(228, 284),
                    Span(285, 341), Span(342, 398), Span(399, 455)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        LaneView lanes(Format(2, c.channels),
                       [](uint32_t f, uint16_t) { return Int16(f % 2 ? 32767 : -32768); });
        EXPECT_EQ(lanes.WaveRows(), c.rows);
    }
}

// Channel c holds the constant 7,000 × c − 24,000: one row per lane, in channel order.
TEST_F(PaintingTest, ChannelsRunTopToBottomInTheirOrder) {
    for (uint16_t channels : {3, 6, 8}) {
        SCOPED_TRACE(channels);
        LaneView lanes(Format(2, channels),
                       [](uint32_t, uint16_t c) { return Int16(int16_t(7000 * c - 24000)); });
        const int pitch = kHeight / channels, half = (pitch - 1) / 2;
        std::vector<int> rows;
        for (int c = 0; c < channels; ++c)
            rows.push_back(c * pitch + half + (7000 * c - 24000) * half / 32767);
        EXPECT_EQ(lanes.WaveRows(), rows);
    }
}

// Mono, every sample the same: the row that value is drawn on (the lower half stays at 342).
TEST_F(PaintingTest, WideFormatsFillTheLaneAtTheirFullScale) {
    const SampleFormat int24 = Format(3, 1), int32 = Format(4, 1);
    const SampleFormat float32 = Format(4, 1, SampleEncoding::Float);
    const SampleFormat float64 = Format(8, 1, SampleEncoding::Float);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        SampleFormat format;
        std::vector<uint8_t> sample;
        int row;
    } cases[] = {
        {"24-bit top", int24, {0xFF, 0xFF, 0x7F}, 228},
        {"24-bit bottom", int24, {0x00, 0x00, 0x80}, 0},
        {"24-bit half", int24, {0x00, 0x00, 0x40}, 171},
        {"32-bit top", int32, BytesOf(int32_t{0x7FFFFFFF}), 228},
        {"32-bit bottom", int32, BytesOf(int32_t{-0x7FFFFFFF - 1}), 0},
        {"float 1.0", float32, BytesOf(1.0f), 228},
        {"float 0.5", float32, BytesOf(0.5f), 171},
        {"float 2.5, clipped", float32, BytesOf(2.5f), 228},
        {"float -7, clipped", float32, BytesOf(-7.0f), 0},
        {"float NaN as 0", float32, BytesOf(float(nan)), 114},
        {"float infinity as 0", float32, BytesOf(float(inf)), 114},
        {"double -1.0", float64, BytesOf(-1.0), 0},
        {"double 1e9, clipped", float64, BytesOf(1e9), 228},
        {"double NaN as 0", float64, BytesOf(nan), 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaneView lanes(c.format, [&](uint32_t, uint16_t) { return c.sample; });
        EXPECT_EQ(lanes.WaveRows(), (std::vector<int>{c.row, 342}));
    }
}
