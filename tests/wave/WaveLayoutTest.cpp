#include "wave/WaveLayout.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/RiffBuilder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Layout {
    int result = 0;
    WaveFormat format{};
    uint32_t dataSize = 0, dataOffset = 0;
};

bool SameFormat(const WaveFormat& a, const WaveFormat& b) { return memcmp(&a, &b, 16) == 0; }

// Scans `bytes` from a file and from memory; both must give the same answer.
Layout Scan(const Bytes& bytes) {
    TempDir dir;
    std::string path = dir.File("scan.wav");
    EXPECT_EQ(1, WriteFileBytes(path, bytes));
    Layout fromFile, fromMemory;
    uint32_t fileSize = 0;
    fromFile.result = ReadWaveLayout(path.c_str(), &fromFile.format, &fromFile.dataSize,
                                     &fromFile.dataOffset, &fileSize);
    fromMemory.result = ReadWaveLayoutFromMemory(bytes.data(), bytes.size(), &fromMemory.format,
                                                 &fromMemory.dataSize, &fromMemory.dataOffset);
    EXPECT_EQ(bytes.size(), fileSize);
    EXPECT_EQ(fromFile.result, fromMemory.result);
    if (fromFile.result == 1 && fromMemory.result == 1) {
        EXPECT_TRUE(SameFormat(fromFile.format, fromMemory.format));
        EXPECT_EQ(fromFile.dataSize, fromMemory.dataSize);
        EXPECT_EQ(fromFile.dataOffset, fromMemory.dataOffset);
    }
    return fromFile;
}

RiffBuilder Stereo16() { return RiffBuilder().Format(1, 2, 44100, 16); }

Bytes WithBytesAt(Bytes bytes, size_t at, const char* text, size_t count) {
    bytes.at(at + count - 1);  // throws rather than writing past the end
    std::copy_n(text, count, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

struct Found {
    const char* name;
    RiffBuilder file;
};

// Files in which both chunks are found: the format is the last fmt chunk's, the data chunk the
// builder's.
TEST(ReadWaveLayout, FindsFormatAndDataPastOtherChunks) {
    Found cases[] = {
        {"Canonical44ByteHeader", Stereo16().DataFrames(4)},
        {"ListAndJunkBeforeFmt",
         RiffBuilder().Chunk("LIST", Bytes(6, 'l')).Chunk("JUNK", Bytes(3, 'j'))
             .Format(1, 1, 8000, 8).DataFrames(5)},
        {"FactAndListBetweenFmtAndData",
         Stereo16().Chunk("fact", Bytes(4, 1)).Chunk("LIST", Bytes(10, 2)).DataFrames(3)},
        {"Fmt18WithAnotherTag", RiffBuilder().Format(3, 2, 48000, 32, 18).DataFrames(2)},
        {"Fmt40", RiffBuilder().Format(0xFFFE, 2, 96000, 24, 40).DataFrames(2)},
        {"OddChunkWithPad", Stereo16().OddChunk("LIST", Bytes(5, 'x'), true).DataFrames(2)},
        {"OddChunkWithoutPad", Stereo16().OddChunk("LIST", Bytes(5, 'x'), false).DataFrames(2)},
        {"OddChunkBeforeFmtWithoutPad",
         RiffBuilder().OddChunk("JUNK", Bytes(1, 'j'), false).Format(1, 2, 22050, 8).Data({})},
        {"ChunksAfterDataAreNotLookedAt",
         Stereo16().DataFrames(1).Chunk("LIST", Bytes(4, 0)).Raw({0xFF, 0xFF, 0xFF})},
    };
    for (Found& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout = Scan(c.file.Bytes());
        ASSERT_EQ(1, layout.result);
        EXPECT_EQ(c.file.DataBytes().size(), layout.dataSize);
        EXPECT_EQ(c.file.DataOffset(), layout.dataOffset);
        EXPECT_TRUE(SameFormat(c.file.LastFormat(), layout.format));
    }
    EXPECT_EQ(44u, Scan(Stereo16().DataFrames(4).Bytes()).dataOffset);
}

TEST(ReadWaveLayout, DataSizeIsTakenAsStoredAndTheFirstFmtCounts) {
    Layout layout = Scan(Stereo16().FormatRaw(WaveFormat{7, 7, 7, 7, 7, 7})
                             .DataSizeField(100000).DataFrames(2).Bytes());
    ASSERT_EQ(1, layout.result);
    EXPECT_EQ(100000u, layout.dataSize);
    EXPECT_EQ(2u, layout.format.nChannels);
}

// A fmt chunk too short for the format is no wave file, even when the bytes after it (the data
// chunk's header) would fill the sixteen; 16 bytes and more are read.
TEST(ReadWaveLayout, FmtChunkShorterThanSixteenBytesIsNoWaveFile) {
    const WaveFormat stored{1, 2, 44100, 176400, 4, 16};
    for (uint32_t fmtBytes : {0u, 1u, 14u, 15u, 16u, 18u}) {
        SCOPED_TRACE(fmtBytes);
        RiffBuilder file = RiffBuilder().FormatRaw(stored, fmtBytes).DataFrames(10);
        Layout layout = Scan(file.Bytes());
        ASSERT_EQ(fmtBytes >= 16 ? 1 : 0, layout.result);
        if (layout.result) {
            EXPECT_EQ(file.DataOffset(), layout.dataOffset);
            EXPECT_EQ(stored.wBitsPerSample, layout.format.wBitsPerSample);
        }
    }
}

TEST(ReadWaveLayout, RefusesFilesWithoutBothChunks) {
    Bytes canonical = Stereo16().DataFrames(4).Bytes();
    struct Refused {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"Empty", {}},
        {"HeaderOnly", RiffBuilder().Bytes()},
        {"NotRiff", WithBytesAt(canonical, 0, "RIFX", 4)},
        {"NotWave", WithBytesAt(canonical, 8, "WAVX", 4)},
        {"FmtInUpperCase", WithBytesAt(canonical, 12, "FMT ", 4)},
        {"FmtWithNulForBlank", WithBytesAt(canonical, 12, "fmt\0", 4)},
        {"DataInOtherCase", WithBytesAt(canonical, 36, "Data", 4)},
        {"DataBeforeFmt", RiffBuilder().DataFrames(4).Format(1, 2, 44100, 16).Bytes()},
        {"FmtButNoData", Stereo16().Chunk("LIST", Bytes(8, 0)).Bytes()},
        // Sizes that a signed skip would turn backwards, or far past the end.
        {"ChunkOfSizeMinusOneBeforeFmt",
         RiffBuilder().Raw({'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF}).Format(1, 2, 44100, 16)
             .DataFrames(4).Bytes()},
        {"ChunkOfSizeMinusEightBeforeData",
         Stereo16().Raw({'J', 'U', 'N', 'K', 0xF8, 0xFF, 0xFF, 0xFF}).DataFrames(4).Bytes()},
        {"ChunkOf2GiBBeforeData",
         Stereo16().Raw({'J', 'U', 'N', 'K', 0x00, 0x00, 0x00, 0x80}).DataFrames(4).Bytes()},
        {"FmtOfSize4GiBMinusOne",
         WithBytesAt(canonical, 16, "\xFF\xFF\xFF\xFF", 4)},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, Scan(c.bytes).result);
    }
}

// A file cut at any byte is found once the data chunk's size field is complete, and refused
// before that.
TEST(ReadWaveLayout, FileCutAtEveryByte) {
    RiffBuilder builder = RiffBuilder().Chunk("LIST", Bytes(7, 'l')).Format(1, 2, 44100, 16, 18)
                              .Chunk("fact", Bytes(4, 0)).DataFrames(3);
    Bytes whole = builder.Bytes();
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        Layout layout = Scan(Bytes(whole.begin(), whole.begin() + length));
        ASSERT_EQ(length >= builder.DataOffset() ? 1 : 0, layout.result);
        if (layout.result) {
            EXPECT_EQ(12u, layout.dataSize);
        }
    }
}

TEST(ReadWaveLayout, OutValuesAreWrittenOnlyAsFound) {
    TempDir dir;
    std::string path = dir.File("fmt only.wav");
    ASSERT_EQ(1, Stereo16().WriteTo(path));
    WaveFormat format{};
    uint32_t dataSize = 111, dataOffset = 222, fileSize = 333;
    EXPECT_EQ(0, ReadWaveLayout(path.c_str(), &format, &dataSize, &dataOffset, &fileSize));
    EXPECT_EQ(36u, fileSize);
    EXPECT_EQ(44100u, format.nSamplesPerSec);
    EXPECT_EQ(111u, dataSize);
    EXPECT_EQ(222u, dataOffset);

    std::string good = dir.File("good.wav");
    ASSERT_EQ(1, Stereo16().DataFrames(10).WriteTo(good));
    EXPECT_EQ(1, ReadWaveLayout(good.c_str(), &format, &dataSize, &dataOffset, nullptr));
    EXPECT_EQ(40u, dataSize);

    fileSize = 333;
    std::string missing = dir.File("missing.wav");
    EXPECT_EQ(0, ReadWaveLayout(missing.c_str(), &format, &dataSize, &dataOffset, &fileSize));
    EXPECT_EQ(333u, fileSize);
    EXPECT_EQ(0, ReadWaveLayout(dir.Path().c_str(), &format, &dataSize, &dataOffset, nullptr));
}

// Sizes and offsets are 32-bit in the file: a file of 4 GiB or more cannot be described.
TEST(ReadWaveLayout, FileSizeLimitIs4GiBMinusOne) {
    TempDir dir;
    std::string path = dir.File("big.wav");
    ASSERT_EQ(1, Stereo16().DataSizeField(0xFFFFFFFFu - 44).Data({}).WriteTo(path));
    WaveFormat format{};
    uint32_t dataSize = 0, dataOffset = 0, fileSize = 0;
    for (uint64_t size : {uint64_t(0xFFFFFFFFu), uint64_t(1) << 32}) {
        if (truncate(path.c_str(), off_t(size)) != 0) GTEST_SKIP() << "no sparse files here";
        int expected = size <= 0xFFFFFFFFu ? 1 : 0;
        EXPECT_EQ(expected, ReadWaveLayout(path.c_str(), &format, &dataSize, &dataOffset, &fileSize))
            << size;
    }
    EXPECT_EQ(0xFFFFFFFFu, fileSize);
}

// One number soxi reports for the file (rate, channels, bits, samples), or -1.
long Soxi(const std::string& option, const std::string& path) {
    std::string command = "soxi " + option + " '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    long value = -1;
    if (fscanf(pipe, "%ld", &value) != 1) value = -1;
    pclose(pipe);
    return value;
}

TEST(ReadWaveLayout, AgreesWithSox) {
    if (system("command -v soxi >/dev/null 2>&1") != 0) GTEST_SKIP() << "soxi is not installed";
    TempDir dir;
    RiffBuilder files[] = {
        RiffBuilder().Format(1, 1, 8000, 8).DataFrames(801),
        RiffBuilder().Chunk("LIST", Bytes(9, 'i')).Format(1, 2, 44100, 16, 18)
            .Chunk("fact", Bytes(4, 0)).DataFrames(1000, Samples::Seeded(1)),
        RiffBuilder().Format(1, 2, 48000, 24).DataFrames(77),
    };
    for (RiffBuilder& file : files) {
        std::string path = dir.File("sox.wav");
        ASSERT_EQ(1, file.WriteTo(path));
        WaveFormat format{};
        uint32_t dataSize = 0, dataOffset = 0;
        ASSERT_EQ(1, ReadWaveLayout(path.c_str(), &format, &dataSize, &dataOffset, nullptr));
        EXPECT_EQ(long(format.nSamplesPerSec), Soxi("-r", path));
        EXPECT_EQ(long(format.nChannels), Soxi("-c", path));
        EXPECT_EQ(long(format.wBitsPerSample), Soxi("-b", path));
        EXPECT_EQ(long(dataSize / format.nBlockAlign), Soxi("-s", path));  // frames
    }
}

}  // namespace
