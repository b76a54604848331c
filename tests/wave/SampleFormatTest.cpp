#include "wave/SampleFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/RiffBuilder.h"
#include "wave/FormatLine.h"
#include "wave/WaveLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Enc = SampleEncoding;

constexpr uint16_t kExt = 0xFFFE;

// Whether the program would open the file: the reader finds both chunks and the fmt body
// describes a format we show. *format receives the description.
bool Opens(const Bytes& file, SampleFormat* format) {
    WaveFormat plain{};
    uint32_t dataSize = 0, dataOffset = 0;
    if (!ReadWaveLayoutFromMemory(file.data(), file.size(), &plain, &dataSize, &dataOffset))
        return false;
    const Bytes body = ChunkBody(file, "fmt ");
    return DescribeSampleFormat(body.data(), body.size(), format);
}

Bytes Plain(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t fmtBytes = 16) {
    return RiffBuilder().Format(tag, channels, rate, bits, fmtBytes).DataFrames(4).Bytes();
}

Bytes Extensible(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t containerBits,
                 uint16_t validBits, uint32_t mask = 0) {
    return RiffBuilder()
        .FormatExtensible(subTag, channels, rate, containerBits, validBits, mask)
        .DataFrames(4)
        .Bytes();
}

// A file whose fmt chunk is `body` as given.
Bytes WithFormatBody(const Bytes& body) {
    return RiffBuilder().Chunk("fmt ", body).Data(Bytes(16, 0)).Bytes();
}

Bytes WithField16(Bytes body, size_t at, uint16_t value) {
    body.at(at + 1) = uint8_t(value >> 8);
    body[at] = uint8_t(value);
    return body;
}

struct Accepted {
    const char* name;
    Bytes file;
    Enc encoding;
    uint16_t containerBytes, validBits, channels;
    uint32_t rate;
    bool extensible;
    uint32_t channelMask;
    const char* line;
};

TEST(DescribeSampleFormat, OpensEveryFormatRecordersWrite) {
    const Accepted cases[] = {
        {"Mono8", Plain(1, 1, 8000, 8), Enc::UnsignedInt, 1, 8, 1, 8000, false, 0,
         "8000Hz 8bit mono"},
        {"Stereo16", Plain(1, 2, 44100, 16), Enc::SignedInt, 2, 16, 2, 44100, false, 0,
         "44100Hz 16bit stereo"},
        {"Stereo16Fmt18", Plain(1, 2, 44100, 16, 18), Enc::SignedInt, 2, 16, 2, 44100, false, 0,
         "44100Hz 16bit stereo"},
        {"Twelve bits in two bytes", Plain(1, 1, 22050, 12), Enc::SignedInt, 2, 12, 1, 22050,
         false, 0, "22050Hz 12bit mono"},
        {"Stereo24", Plain(1, 2, 48000, 24), Enc::SignedInt, 3, 24, 2, 48000, false, 0,
         "48000Hz 24bit stereo"},
        {"Stereo32", Plain(1, 2, 96000, 32), Enc::SignedInt, 4, 32, 2, 96000, false, 0,
         "96000Hz 32bit stereo"},
        {"Float32", Plain(3, 2, 44100, 32), Enc::Float, 4, 32, 2, 44100, false, 0,
         "44100Hz 32bit float stereo"},
        {"Float64Mono", Plain(3, 1, 192000, 64, 18), Enc::Float, 8, 64, 1, 192000, false, 0,
         "192000Hz 64bit float mono"},
        {"Ext24in6", Extensible(1, 6, 48000, 24, 24, 0x3F), Enc::SignedInt, 3, 24, 6, 48000,
         true, 0x3F, "48000Hz 24bit 6 ch"},
        {"Ext20in24", Extensible(1, 2, 48000, 24, 20, 3), Enc::SignedInt, 3, 20, 2, 48000, true,
         3, "48000Hz 20bit stereo"},
        {"Ext16Stereo", Extensible(1, 2, 44100, 16, 16, 3), Enc::SignedInt, 2, 16, 2, 44100,
         true, 3, "44100Hz 16bit stereo"},
        {"ExtFloat32x8", Extensible(3, 8, 96000, 32, 32, 0x63F), Enc::Float, 4, 32, 8, 96000,
         true, 0x63F, "96000Hz 32bit float 8 ch"},
        {"Ext64Channels", Extensible(1, 64, 48000, 32, 32), Enc::SignedInt, 4, 32, 64, 48000,
         true, 0, "48000Hz 32bit 64 ch"},
        {"Rate1", Plain(1, 1, 1, 16), Enc::SignedInt, 2, 16, 1, 1, false, 0, "1Hz 16bit mono"},
        {"Rate768000", Plain(3, 2, 768000, 32), Enc::Float, 4, 32, 2, 768000, false, 0,
         "768000Hz 32bit float stereo"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        SampleFormat f;
        ASSERT_TRUE(Opens(c.file, &f));
        const Bytes body = ChunkBody(c.file, "fmt ");
        EXPECT_EQ(FormatFault::None, FindFormatFault(body.data(), body.size()));
        EXPECT_EQ(c.encoding, f.encoding);
        EXPECT_EQ(c.containerBytes, f.containerBytes);
        EXPECT_EQ(c.validBits, f.validBits);
        EXPECT_EQ(c.channels, f.channels);
        EXPECT_EQ(c.rate, f.rate);
        EXPECT_EQ(c.channels * c.containerBytes, f.blockAlign);
        EXPECT_EQ(c.extensible, f.extensible);
        EXPECT_EQ(c.channelMask, f.channelMask);
        EXPECT_EQ(c.line, FormatLineText(f));
    }
}

TEST(DescribeSampleFormat, RefusesEverythingElseAndLeavesTheOutputAlone) {
    const Bytes stereo16 = FormatBody(RiffBuilder().Format(1, 2, 44100, 16).LastFormat());
    const Bytes ext24 = ExtensibleFormatBody(1, 2, 48000, 24, 24, 3);
    Bytes rifx = Plain(1, 2, 44100, 16);
    std::memcpy(rifx.data(), "RIFX", 4);
    using Fault = FormatFault;
    // The first rule each breaks; RIFX is the reader's to refuse, its fmt body is sound.
    struct Refused {
        const char* name;
        Bytes file;
        FormatFault fault;
    } cases[] = {
        {"A-law", Plain(6, 1, 8000, 8), Fault::NotPcm},
        {"mu-law", Plain(7, 1, 8000, 8), Fault::NotPcm},
        {"ADPCM", Plain(2, 1, 22050, 4, 20), Fault::NotPcm},
        {"IMA ADPCM", Plain(0x11, 2, 44100, 4, 20), Fault::NotPcm},
        {"MPEG", Plain(0x55, 2, 44100, 0, 30), Fault::NotPcm},
        {"Tag0", Plain(0, 2, 44100, 16), Fault::NotPcm},
        {"RIFX", rifx, Fault::None},
        {"Int40", Plain(1, 2, 44100, 40), Fault::SampleWidth},
        {"Int64", Plain(1, 1, 44100, 64), Fault::SampleWidth},
        {"ExtInt48", Extensible(1, 2, 48000, 48, 48), Fault::SampleWidth},
        {"Float16", Plain(3, 2, 44100, 16), Fault::SampleWidth},
        {"Float24", Plain(3, 2, 44100, 24), Fault::SampleWidth},
        {"ExtFloat24", Extensible(3, 2, 44100, 24, 24), Fault::SampleWidth},
        {"Bits0", Plain(1, 2, 44100, 0), Fault::SampleWidth},
        {"Rate0", Plain(1, 2, 0, 16), Fault::Rate},
        {"Rate768001", Plain(1, 2, 768001, 16), Fault::Rate},
        {"Channels0", Plain(1, 0, 44100, 16), Fault::Channels},
        {"Channels65", Extensible(1, 65, 48000, 16, 16), Fault::Channels},
        {"AlignLies", WithFormatBody(WithField16(stereo16, 12, 2)), Fault::BlockAlign},
        {"AlignPadded", WithFormatBody(WithField16(stereo16, 12, 8)), Fault::BlockAlign},
        {"Ext39Bytes", WithFormatBody(Bytes(ext24.begin(), ext24.end() - 1)), Fault::ShortFmt},
        {"ExtCbSize21", WithFormatBody(WithField16(ext24, 16, 21)), Fault::ShortFmt},
        {"ExtSubFormatALaw", Extensible(6, 1, 8000, 8, 8), Fault::NotPcm},
        {"ExtSubFormatOtherGuid", WithFormatBody(WithField16(ext24, 26, 0x0011)), Fault::NotPcm},
        {"ExtValidBitsOfSmallerContainer", Extensible(1, 2, 48000, 24, 16), Fault::ValidBits},
        {"ExtValidBitsAboveContainer", Extensible(1, 2, 48000, 16, 24), Fault::ValidBits},
        {"ExtValidBits0", Extensible(1, 2, 48000, 24, 0), Fault::ValidBits},
        {"Fmt15Bytes", WithFormatBody(Bytes(stereo16.begin(), stereo16.end() - 1)),
         Fault::ShortFmt},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        SampleFormat f;
        f.rate = 12345;
        EXPECT_FALSE(Opens(c.file, &f));
        EXPECT_EQ(12345u, f.rate);
        const Bytes body = ChunkBody(c.file, "fmt ");
        EXPECT_EQ(c.fault, FindFormatFault(body.data(), body.size()));
    }
}

TEST(SameSampleFormat, ComparesWhatTheFormatMeans) {
    const WaveFormat stereo16 = RiffBuilder().Format(1, 2, 44100, 16).LastFormat();
    const Bytes plain = FormatBody(stereo16);
    Bytes plain18 = plain;
    plain18.resize(18, 0);
    Bytes plainWithExtra = plain18;
    plainWithExtra[16] = 2;  // cbSize 2 and two bytes a plain PCM tag does not define
    plainWithExtra.insert(plainWithExtra.end(), {0xAB, 0xCD});
    WaveFormat other = stereo16;
    other.nAvgBytesPerSec += 1;
    const Bytes ext = ExtensibleFormatBody(1, 2, 48000, 24, 24, 3);
    Bytes extCbSize24 = WithField16(ext, 16, 24);
    extCbSize24.insert(extCbSize24.end(), {0, 0});
    struct Pair {
        const char* name;
        Bytes a, b;
        bool same;
    } cases[] = {
        {"16 and 18 bytes", plain, plain18, true},
        {"Extra bytes past a plain tag", plain, plainWithExtra, true},
        {"Other average bytes", plain, FormatBody(other), false},
        {"Other rate", plain, FormatBody(RiffBuilder().Format(1, 2, 48000, 16).LastFormat()),
         false},
        {"Plain and extensible of one meaning", plain, ExtensibleFormatBody(1, 2, 44100, 16, 16, 3),
         false},
        {"Same extensible", ext, ExtensibleFormatBody(1, 2, 48000, 24, 24, 3), true},
        {"Extensible, longer cbSize", ext, extCbSize24, true},
        {"Other valid bits", ext, ExtensibleFormatBody(1, 2, 48000, 24, 20, 3), false},
        {"Other channel mask", ext, ExtensibleFormatBody(1, 2, 48000, 24, 24, 0x60), false},
        {"Other SubFormat", ExtensibleFormatBody(1, 2, 48000, 32, 32, 3),
         ExtensibleFormatBody(3, 2, 48000, 32, 32, 3), false},
        {"Extensible cut short", ext, Bytes(ext.begin(), ext.end() - 1), false},
        {"Body of 15 bytes", plain, Bytes(plain.begin(), plain.end() - 1), false},
    };
    for (const Pair& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.same, SameSampleFormat(c.a.data(), c.a.size(), c.b.data(), c.b.size()));
        EXPECT_EQ(c.same, SameSampleFormat(c.b.data(), c.b.size(), c.a.data(), c.a.size()));
    }
}

TEST(FormatLineText, KeepsTheTextsOfNoFileAndOfEightAndSixteenBits) {
    EXPECT_EQ("1Hz 0bit none", FormatLineText(SampleFormat{}));
    SampleFormat f;
    const Bytes mono8 = FormatBody(RiffBuilder().Format(1, 1, 11025, 8).LastFormat());
    ASSERT_TRUE(DescribeSampleFormat(mono8.data(), mono8.size(), &f));
    EXPECT_EQ("11025Hz 8bit mono", FormatLineText(f));
    const Bytes stereo16 = FormatBody(RiffBuilder().Format(1, 2, 44056, 16).LastFormat());
    ASSERT_TRUE(DescribeSampleFormat(stereo16.data(), stereo16.size(), &f));
    EXPECT_EQ("44056Hz 16bit stereo", FormatLineText(f));
}

}  // namespace
