// Both players over formats whose slots hold less than a refill piece, a header whose byte
// rate disagrees with its format, a chunk after the sample data, and files shorter than a
// second: no slot is overfilled, exactly the sample bytes are heard, and every timer ends.
#include "app/EditPlay.h"
#include "app/FilePlay.h"
#include "tests/playback/TransportFixture.h"

namespace {

struct FormatCase {
    const char* name;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t avgBytesPerSec;  // 0: consistent with the format
    uint32_t frames;
    int startSecond;
    bool trailingChunk;
    uint32_t piece;    // largest piece a refill may send
    int fileSubmits;   // buffers file play sends, the last one ending the refill
};

const FormatCase kCases[] = {
    {"Stereo16ListAfterData", 2, 44100, 16, 0, 110250, 0, true, 65536, 7},
    {"TwoWholePiecesUnderOneSecond", 2, 44100, 16, 0, 32768, 0, false, 65536, 2},
    {"FromTheLastWholeSecond", 2, 44100, 16, 0, 132300, 3, false, 65536, 1},
    {"FromTheLastPartSecond", 2, 44100, 16, 0, 154350, 3, true, 65536, 2},
    {"Mono16At22050", 1, 22050, 16, 0, 44100, 0, false, 44100, 2},
    {"Mono8At8000", 1, 8000, 8, 0, 12000, 0, true, 8000, 2},
    {"ByteRateDisagreesWithFormat", 2, 44100, 16, 10002, 22050, 0, false, 10000, 9},
};

class TransportFormatsTest : public TransportFixture,
                             public testing::WithParamInterface<FormatCase> {};

RiffBuilder Build(const FormatCase& c) {
    uint16_t blockAlign = uint16_t(c.bits / 8 * c.channels);
    WaveFormat format{1, c.channels, c.rate,
                      c.avgBytesPerSec ? c.avgBytesPerSec : c.rate * blockAlign, blockAlign,
                      c.bits};
    RiffBuilder file;
    file.FormatRaw(format).DataFrames(c.frames);
    if (c.trailingChunk) file.Chunk("LIST", std::vector<uint8_t>(3000, 0x5A));
    return file;
}

TEST_P(TransportFormatsTest, FilePlayHearsExactlyTheSampleBytesAndEnds) {
    const FormatCase& c = GetParam();
    RiffBuilder file = Build(c);
    ASSERT_EQ(Open(file), 1);
    ASSERT_EQ(session().ring.bufferBytes, file.LastFormat().nAvgBytesPerSec);
    SetSlider(c.startSecond);
    std::vector<uint32_t> pieces;
    int before = session().ring.nextSlot;
    window->fplayButton->click();
    if (session().ring.nextSlot != before) pieces.push_back(LastSubmitted().dwBufferLength);
    RunTicks(2048, 2000, &pieces);
    hub.Advance(1u << 24);  // the display ends on the last whole second; the rest plays on

    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(transport().state, FilePlay);
    EXPECT_EQ(int(pieces.size()), c.fileSubmits);
    for (uint32_t piece : pieces) EXPECT_LE(piece, c.piece);
    size_t startByte = size_t(c.startSecond) * c.rate * file.LastFormat().nBlockAlign;
    EXPECT_EQ(hub.played, From(file.DataBytes(), startByte));
    EXPECT_EQ(window->slider->value(), int(c.frames / c.rate));
}

TEST_P(TransportFormatsTest, EditPlayHearsTheWholeRegionAndStops) {
    const FormatCase& c = GetParam();
    RiffBuilder file = Build(c);
    ASSERT_EQ(Open(file), 1);
    LoadRegion(file.DataBytes(), 0, 32);
    std::vector<uint32_t> pieces;
    window->eplayButton->click();
    pieces.push_back(LastSubmitted().dwBufferLength);
    RunTicks(2048, 2000, &pieces);

    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(transport().state, Stopped);
    for (uint32_t piece : pieces) EXPECT_LE(piece, c.piece);
    EXPECT_EQ(hub.played, file.DataBytes());
}

INSTANTIATE_TEST_SUITE_P(Formats, TransportFormatsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
