// Both players over 8- and 16-bit layouts (a header whose byte rate disagrees with its format,
// a chunk after the sample data, files shorter than a second) and over every format a recorder
// writes: no slot is overfilled, exactly the sample bytes are heard, converted for the device,
// and every timer ends; a refill tick keeps up with any rate and channel count.
#include "app/EditPlay.h"
#include "app/FilePlay.h"
#include "tests/playback/FormatFiles.h"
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
    uint32_t piece;    // largest piece a refill may send: an eighth of a second
    int fileSubmits;   // buffers file play sends, the last one ending the refill
};

const FormatCase kCases[] = {
    {"Stereo16ListAfterData", 2, 44100, 16, 0, 110250, 0, true, 22052, 20},
    {"SixWholePiecesUnderOneSecond", 2, 44100, 16, 0, 5513 * 6, 0, false, 22052, 6},
    {"FromTheLastWholeSecond", 2, 44100, 16, 0, 132300, 3, false, 22052, 1},
    {"FromTheLastPartSecond", 2, 44100, 16, 0, 154350, 3, true, 22052, 4},
    {"Mono16At22050", 1, 22050, 16, 0, 44100, 0, false, 5514, 16},
    {"Mono8At8000", 1, 8000, 8, 0, 12000, 0, true, 1000, 12},
    // The slots follow the rate and block align, not the header's byte rate.
    {"ByteRateDisagreesWithFormat", 2, 44100, 16, 10002, 22050, 0, false, 22052, 4},
    {"ByteRateOne", 2, 44100, 16, 1, 22050, 0, false, 22052, 4},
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
    ASSERT_EQ(session().ring.bufferBytes, c.piece);
    SetSlider(c.startSecond);
    std::vector<uint32_t> pieces;
    Click(window->fplayButton, &pieces);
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
    Click(window->eplayButton, &pieces);
    RunTicks(2048, 2000, &pieces);

    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(transport().state, Stopped);
    for (uint32_t piece : pieces) EXPECT_LE(piece, c.piece);
    EXPECT_EQ(hub.played, file.DataBytes());
}

INSTANTIATE_TEST_SUITE_P(Formats, TransportFormatsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RecorderFormatsTest : public TransportFixture,
                            public testing::WithParamInterface<FormatFile> {};

TEST_P(RecorderFormatsTest, FilePlaySendsTheFileConvertedFromTheSliderSecond) {
    const FormatFile& f = GetParam();
    ASSERT_EQ(Open(f.file), 1);
    const uint32_t rate = session().document.rate;
    SetSlider(1);
    window->fplayButton->click();
    RunTicks(rate / 10, 2000);
    hub.Advance(1u << 24);  // the display ends on the last whole second; the rest plays on
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(hub.played, DeviceBytes(f, rate, f.frames - rate));
}

TEST_P(RecorderFormatsTest, EditPlaySendsTheRegionConvertedFromTheDividePoint) {
    const FormatFile& f = GetParam();
    ASSERT_EQ(Open(f.file), 1);
    const uint32_t rate = session().document.rate;
    LoadRegion(f.file.DataBytes(), 0, 32);
    session().view.dividePoint = rate / 2 + 3;
    window->eplayButton->click();
    RunTicks(rate / 10, 2000);
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_EQ(hub.played, DeviceBytes(f, rate / 2 + 3, f.frames - rate / 2 - 3));
}

INSTANTIATE_TEST_SUITE_P(Formats, RecorderFormatsTest, testing::ValuesIn(FormatFiles()),
                         [](const auto& info) { return info.param.name; });

// The device is given 100 ms a tick and never runs dry, however many bytes a second takes;
// a device that refuses many channels gets the first two and plays as well.
TEST_F(TransportFixture, EveryRefillTickKeepsTheDeviceFed) {
    struct Case {
        const char* what;
        RiffBuilder file;
        uint16_t deviceTakes;
    };
    using namespace format_files;
    const Case cases[] = {
        {"6 ch 44.1 kHz 16-bit", Extensible(1, 6, 44100, 16, 16, 44100 * 3), 8},
        {"12 ch 48 kHz 24-bit", Extensible(1, 12, 48000, 24, 24, 48000 * 3), 8},
        {"8 ch 96 kHz float", Extensible(3, 8, 96000, 32, 32, 96000 * 3), 8},
        {"6 ch on a stereo device", Extensible(1, 6, 48000, 24, 24, 48000 * 3), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub.maxChannels = c.deviceTakes;
        ASSERT_EQ(Open(c.file), 1);
        const uint32_t rate = session().document.rate;
        for (TimerId refill : {TimerId::FileRefill, TimerId::EditRefill}) {
            if (refill == TimerId::FileRefill) {
                SetSlider(0);
                window->fplayButton->click();
            } else {
                LoadRegion(c.file.DataBytes(), 0, 32);
                window->eplayButton->click();
            }
            for (uint32_t tick = 1; tick <= 20; ++tick) {
                hub.Advance(rate / 10);
                ASSERT_EQ(PlayedFrames(session().ring), tick * (rate / 10)) << "tick " << tick;
                window->Timer(refill);
            }
            window->stopButton->click();
        }
    }
}

}  // namespace
