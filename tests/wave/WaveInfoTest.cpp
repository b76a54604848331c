#include "wave/WaveInfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/RiffBuilder.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kInDs64 = 0xFFFFFFFFu;
constexpr uint64_t k4GiB = uint64_t(1) << 32;
constexpr uint64_t k2To63 = uint64_t(1) << 63;

struct Outcome {
    WaveReadResult result = WaveReadResult::NotWave;
    WaveInfo info;
};

std::string Id(const char id[4]) { return std::string(id, 4); }

void ExpectSameInfo(const WaveInfo& a, const WaveInfo& b) {
    EXPECT_EQ(a.container, b.container);
    EXPECT_EQ(a.fileSize, b.fileSize);
    EXPECT_EQ(a.riffSize, b.riffSize);
    EXPECT_EQ(a.fmtBody, b.fmtBody);
    EXPECT_EQ(0, memcmp(&a.format, &b.format, sizeof a.format));
    EXPECT_EQ(a.dataOffset, b.dataOffset);
    EXPECT_EQ(a.dataSize, b.dataSize);
    EXPECT_EQ(a.dataBytes, b.dataBytes);
    EXPECT_EQ(a.damage, b.damage);
    EXPECT_EQ(a.hasDs64, b.hasDs64);
    EXPECT_EQ(a.ds64SampleCount, b.ds64SampleCount);
    EXPECT_EQ(a.dataChunk, b.dataChunk);
    EXPECT_EQ(a.fmtChunk, b.fmtChunk);
    ASSERT_EQ(a.chunks.size(), b.chunks.size());
    for (size_t i = 0; i < a.chunks.size(); ++i) {
        EXPECT_EQ(Id(a.chunks[i].id), Id(b.chunks[i].id)) << i;
        EXPECT_EQ(a.chunks[i].offset, b.chunks[i].offset) << i;
        EXPECT_EQ(a.chunks[i].size, b.chunks[i].size) << i;
        EXPECT_EQ(a.chunks[i].padded, b.chunks[i].padded) << i;
    }
}

// Reads `bytes` from a file and from memory; both must give the same answer.
Outcome Read(const Bytes& bytes) {
    TempDir dir;
    std::string path = dir.File("read.wav");
    EXPECT_EQ(1, WriteFileBytes(path, bytes));
    Outcome fromFile, fromMemory;
    fromFile.result = ReadWaveInfo(path.c_str(), &fromFile.info);
    fromMemory.result = ReadWaveInfoFromMemory(bytes.data(), bytes.size(), &fromMemory.info);
    EXPECT_EQ(fromFile.result, fromMemory.result);
    if (fromFile.result == WaveReadResult::Read) ExpectSameInfo(fromFile.info, fromMemory.info);
    return fromFile;
}

RiffBuilder Stereo16() { return RiffBuilder().Format(1, 2, 44100, 16); }

// An RF64 or BW64 start: the magic, "look in ds64" for the RIFF size, and a ds64 chunk.
RiffBuilder Wide(const char* magic, const Ds64Fields& fields = {}) {
    return RiffBuilder().Magic(magic).RiffSizeField(kInDs64).Ds64(fields);
}

struct Chunk {
    std::string id;
    uint64_t offset, size;
    bool padded = false;
};

struct Layout {
    const char* name;
    RiffBuilder file;
    Container container;
    std::vector<Chunk> chunks;  // offsets worked out by hand
};

TEST(ReadWaveInfo, ListsEveryChunkOfEveryContainer) {
    Layout cases[] = {
        {"RiffChunksAroundData",
         RiffBuilder().Chunk("LIST", Bytes(6, 'l')).Format(1, 2, 44100, 16)
             .Chunk("fact", Bytes(4, 0)).DataFrames(3).Chunk("LIST", Bytes(4, 't')),
         Container::Riff,
         {{"LIST", 12, 6}, {"fmt ", 26, 16}, {"fact", 50, 4}, {"data", 62, 12}, {"LIST", 82, 4}}},
        {"OddSizesWithPad",
         RiffBuilder().Format(1, 1, 8000, 8).OddChunk("JUNK", Bytes(3, 'j'), true)
             .Data(Bytes(5, 1)).OddChunk("LIST", Bytes(1, 'x'), true),
         Container::Riff,
         {{"fmt ", 12, 16}, {"JUNK", 36, 3, true}, {"data", 48, 5, true}, {"LIST", 62, 1, true}}},
        {"OddSizesWithoutPad",
         RiffBuilder().Format(1, 1, 8000, 8).OddChunk("JUNK", Bytes(3, 'j'), false)
             .OddChunk("data", Bytes(5, 1), false).OddChunk("LIST", Bytes(1, 'x'), false),
         Container::Riff,
         {{"fmt ", 12, 16}, {"JUNK", 36, 3}, {"data", 47, 5}, {"LIST", 60, 1}}},
        {"Extensible", RiffBuilder().Format(0xFFFE, 2, 96000, 24, 40).DataFrames(2),
         Container::Riff, {{"fmt ", 12, 40}, {"data", 60, 12}}},
        {"SecondFmtAndDataAreChunks",
         Stereo16().FormatRaw(WaveFormat{7, 7, 7, 7, 7, 7}).Data(Bytes(4, 1)).Chunk("data", {}),
         Container::Riff, {{"fmt ", 12, 16}, {"fmt ", 36, 16}, {"data", 60, 4}, {"data", 72, 0}}},
        {"Rf64", Wide("RF64").Format(1, 2, 48000, 24).DataSizeField(kInDs64).DataFrames(5)
             .Chunk("LIST", Bytes(4, 't')),
         Container::Rf64, {{"ds64", 12, 28}, {"fmt ", 48, 16}, {"data", 72, 30}, {"LIST", 110, 4}}},
        {"Bw64", Wide("BW64").Format(1, 1, 8000, 8).DataSizeField(kInDs64).Data(Bytes(3, 9)),
         Container::Bw64, {{"ds64", 12, 28}, {"fmt ", 48, 16}, {"data", 72, 3, true}}},
        {"Rf64TableSizesTheChunksItNames",
         Wide("RF64", {.table = {{"JUNK", 99}, {"LIST", 10}, {"LIST", 98}}})
             .SizedChunk("LIST", kInDs64, Bytes(10, 'l')).SizedChunk("JUNK", 2, Bytes(2, 'j'))
             .Format(1, 2, 44100, 16).DataSizeField(kInDs64).DataFrames(2),
         Container::Rf64,
         {{"ds64", 12, 64}, {"LIST", 84, 10}, {"JUNK", 102, 2}, {"fmt ", 112, 16},
          {"data", 136, 8}}},
        {"Rf64DataFieldTakenWhereItIsNotUnset",
         Wide("RF64", {.dataSize = 2}).Format(1, 1, 8000, 8).Data(Bytes(4, 1)),
         Container::Rf64, {{"ds64", 12, 28}, {"fmt ", 48, 16}, {"data", 72, 4}}},
    };
    for (Layout& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.file.Bytes();
        Outcome read = Read(bytes);
        ASSERT_EQ(WaveReadResult::Read, read.result);
        const WaveInfo& info = read.info;
        EXPECT_EQ(c.container, info.container);
        EXPECT_EQ(bytes.size(), info.fileSize);
        EXPECT_EQ(bytes.size() - 8, info.riffSize);
        ASSERT_EQ(c.chunks.size(), info.chunks.size());
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.chunks[i].id, Id(info.chunks[i].id));
            EXPECT_EQ(c.chunks[i].offset, info.chunks[i].offset);
            EXPECT_EQ(c.chunks[i].size, info.chunks[i].size);
            EXPECT_EQ(c.chunks[i].padded, info.chunks[i].padded);
        }
        // The fmt chunk is the first one, the data chunk the first after it.
        size_t fmt = 0, data = 0;
        while (c.chunks[fmt].id != "fmt ") ++fmt;
        for (data = fmt; c.chunks[data].id != "data"; ++data) {}
        EXPECT_EQ(fmt, info.fmtChunk);
        EXPECT_EQ(data, info.dataChunk);
        uint64_t fmtAt = c.chunks[fmt].offset + 8;
        EXPECT_EQ(Bytes(bytes.begin() + long(fmtAt), bytes.begin() + long(fmtAt + c.chunks[fmt].size)),
                  info.fmtBody);
        EXPECT_EQ(c.chunks[data].offset + 8, info.dataOffset);
        EXPECT_EQ(c.chunks[data].size, info.dataSize);
        EXPECT_EQ(info.dataSize, info.dataBytes);
        EXPECT_EQ(DataDamage::None, info.damage);
        EXPECT_EQ(info.container != Container::Riff, info.hasDs64);
    }
}

TEST(ReadWaveInfo, KeepsTheWholeFormatAndDs64ValuesWhereAFieldSaysSo) {
    Outcome read = Read(Wide("RF64", {.sampleCount = 123456789012})
                            .Format(0xFFFE, 2, 96000, 24, 40).DataSizeField(kInDs64)
                            .DataFrames(2).Bytes());
    ASSERT_EQ(WaveReadResult::Read, read.result);
    EXPECT_EQ(40u, read.info.fmtBody.size());
    EXPECT_EQ(0xFFFE, read.info.format.wFormatTag);
    EXPECT_EQ(96000u, read.info.format.nSamplesPerSec);
    EXPECT_EQ(6, read.info.format.nBlockAlign);
    EXPECT_EQ(123456789012u, read.info.ds64SampleCount);
    EXPECT_STREQ("RF64", ContainerName(read.info.container));
    EXPECT_STREQ("BW64", ContainerName(Container::Bw64));
    EXPECT_STREQ("RIFF", ContainerName(Container::Riff));

    read = Read(Wide("RF64", {.riffSize = 20}).RiffSizeField(64).Format(1, 2, 44100, 16)
                    .DataFrames(3).Bytes());
    ASSERT_EQ(WaveReadResult::Read, read.result);
    EXPECT_EQ(64u, read.info.riffSize);

    // A "ds64" chunk in a RIFF file is just a chunk: its values hold nowhere.
    read = Read(RiffBuilder().Ds64({.riffSize = k2To63, .dataSize = 1}).Format(1, 2, 44100, 16)
                    .DataFrames(3).Bytes());
    ASSERT_EQ(WaveReadResult::Read, read.result);
    EXPECT_FALSE(read.info.hasDs64);
    EXPECT_EQ(12u, read.info.dataSize);
    EXPECT_EQ(0u, read.info.ds64SampleCount);
}

struct Refused {
    const char* name;
    Bytes bytes;
    WaveReadResult result;
};

// RF64 data of 4 frames (16 bytes) at the end of the file.
RiffBuilder Rf64Ending(const Ds64Fields& fields) {
    return Wide("RF64", fields).Format(1, 2, 44100, 16).DataSizeField(kInDs64).DataFrames(4);
}

TEST(ReadWaveInfo, RefusesDs64ThatIsMissingShortOrClaimsTooMuch) {
    Bytes ends = Rf64Ending({}).Bytes();
    uint64_t fileSize = ends.size();
    Ds64Fields::Entry hugeList{"LIST", k2To63};
    Refused cases[] = {
        {"Missing",
         RiffBuilder().Magic("RF64").RiffSizeField(kInDs64).Format(1, 2, 44100, 16)
             .DataSizeField(kInDs64).DataFrames(4).Bytes(),
         WaveReadResult::BadDs64},
        {"AfterTheData",
         RiffBuilder().Magic("BW64").RiffSizeField(kInDs64).Format(1, 2, 44100, 16)
             .DataFrames(4).Ds64().Bytes(),
         WaveReadResult::BadDs64},
        {"AfterFmt",
         RiffBuilder().Magic("RF64").RiffSizeField(kInDs64).Format(1, 2, 44100, 16).Ds64()
             .DataFrames(4).Bytes(),
         WaveReadResult::BadDs64},
        {"Of27Bytes",
         RiffBuilder().Magic("RF64").Chunk("ds64", Bytes(27, 0)).Format(1, 2, 44100, 16)
             .DataFrames(4).Bytes(),
         WaveReadResult::BadDs64},
        {"HeaderOnly", RiffBuilder().Magic("RF64").Raw({'d', 's', '6', '4'}).Bytes(),
         WaveReadResult::BadDs64},
        {"TableLongerThanTheChunk",
         Rf64Ending({.table = {{"LIST", 4}}, .tableLengthField = 2}).Bytes(),
         WaveReadResult::BadDs64},
        {"TableOf4GiBEntries", Rf64Ending({.tableLengthField = kInDs64}).Bytes(),
         WaveReadResult::BadDs64},
        {"RiffSizeOneByteTooLarge", Rf64Ending({.riffSize = fileSize - 7}).Bytes(),
         WaveReadResult::BadDs64},
        {"RiffSize4GiB", Rf64Ending({.riffSize = k4GiB}).Bytes(), WaveReadResult::BadDs64},
        {"RiffSizeNear2To64", Rf64Ending({.riffSize = ~uint64_t(0) - 4}).Bytes(),
         WaveReadResult::BadDs64},
        {"DataOneByteTooLarge", Rf64Ending({.dataSize = 17}).Bytes(), WaveReadResult::BadDs64},
        {"DataNear4GiB", Rf64Ending({.dataSize = k4GiB - 2}).Bytes(), WaveReadResult::BadDs64},
        {"Data4GiBAndItsBytes", Rf64Ending({.dataSize = k4GiB + 16}).Bytes(),
         WaveReadResult::BadDs64},
        {"DataNear2To63", Rf64Ending({.dataSize = k2To63 + 16}).Bytes(), WaveReadResult::BadDs64},
        {"DataNear2To64", Rf64Ending({.dataSize = ~uint64_t(0)}).Bytes(),
         WaveReadResult::BadDs64},
        {"DataPastTheEndWhileTheFieldIsUsed",
         Wide("RF64", {.dataSize = 1000}).Format(1, 2, 44100, 16).DataFrames(4).Bytes(),
         WaveReadResult::BadDs64},
        {"TableEntryNear2To63",
         Wide("RF64", {.table = {hugeList}}).SizedChunk("LIST", kInDs64, Bytes(10, 0))
             .Format(1, 2, 44100, 16).DataFrames(4).Bytes(),
         WaveReadResult::BadDs64},
        {"TableEntryPastTheEndAfterTheData",
         Rf64Ending({.table = {{"LIST", 11}}}).SizedChunk("LIST", kInDs64, Bytes(10, 0)).Bytes(),
         WaveReadResult::BadDs64},
        {"RiffSizeFieldUnsetInARiffFile",
         Stereo16().RiffSizeField(kInDs64).Ds64().DataSizeField(kInDs64).DataFrames(4).Bytes(),
         WaveReadResult::Read},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome read = Read(c.bytes);
        EXPECT_EQ(c.result, read.result);
    }
    EXPECT_EQ(WaveReadResult::Read, Read(Rf64Ending({.dataSize = 16}).Bytes()).result);
    EXPECT_EQ(WaveReadResult::Read, Read(Rf64Ending({.riffSize = fileSize - 8}).Bytes()).result);
}

TEST(ReadWaveInfo, RefusesWhatIsNotAWaveFile) {
    Bytes canonical = Stereo16().DataFrames(4).Bytes();
    Bytes notWave = canonical, rifx = canonical, other = canonical;
    memcpy(&notWave[8], "WAVX", 4);
    memcpy(&rifx[0], "RIFX", 4);
    memcpy(&other[0], "RIFZ", 4);
    WaveFormat stereo{1, 2, 44100, 176400, 4, 16};
    Refused cases[] = {
        {"Empty", {}, WaveReadResult::NotWave},
        {"HeaderOnly", RiffBuilder().Bytes(), WaveReadResult::NotWave},
        {"BigEndian", rifx, WaveReadResult::BigEndian},
        {"OtherMagic", other, WaveReadResult::NotWave},
        {"NotWave", notWave, WaveReadResult::NotWave},
        {"NoData", Stereo16().Chunk("LIST", Bytes(8, 0)).Bytes(), WaveReadResult::NotWave},
        {"DataBeforeFmtOnly", RiffBuilder().DataFrames(4).Format(1, 2, 44100, 16).Bytes(),
         WaveReadResult::NotWave},
        {"Fmt14", RiffBuilder().FormatRaw(stereo, 14).DataFrames(4).Bytes(),
         WaveReadResult::NotWave},
        {"Fmt0", RiffBuilder().FormatRaw(stereo, 0).DataFrames(4).Bytes(),
         WaveReadResult::NotWave},
        {"FmtPastTheEnd", RiffBuilder().SizedChunk("fmt ", 40, Bytes(16, 1)).Bytes(),
         WaveReadResult::NotWave},
        {"FmtLargerThanItsFormatAllows",
         RiffBuilder().FormatRaw(stereo, 18 + 0x10000).DataFrames(4).Bytes(),
         WaveReadResult::NotWave},
        {"ChunkOf2GiBBeforeData",
         Stereo16().SizedChunk("JUNK", 0x80000000u, {}).DataFrames(4).Bytes(),
         WaveReadResult::NotWave},
        {"ChunkOfSizeMinusEightBeforeFmt",
         RiffBuilder().SizedChunk("JUNK", 0xFFFFFFF8u, {}).Format(1, 2, 44100, 16)
             .DataFrames(4).Bytes(),
         WaveReadResult::NotWave},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, Read(c.bytes).result);
    }
    EXPECT_EQ(WaveReadResult::Read,
              Read(RiffBuilder().FormatRaw(stereo, 18 + 0xFFFF).DataFrames(4).Bytes()).result);

    TempDir dir;
    WaveInfo info;
    info.fileSize = 77;
    EXPECT_EQ(WaveReadResult::CannotOpen, ReadWaveInfo(dir.File("missing.wav").c_str(), &info));
    EXPECT_EQ(WaveReadResult::CannotOpen, ReadWaveInfo(dir.Path().c_str(), &info));
    std::string pipe = dir.File("pipe.wav");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    EXPECT_EQ(WaveReadResult::CannotOpen, ReadWaveInfo(pipe.c_str(), &info));
    std::string fmtOnly = dir.File("fmt only.wav");
    ASSERT_EQ(1, Stereo16().WriteTo(fmtOnly));
    EXPECT_EQ(WaveReadResult::NotWave, ReadWaveInfo(fmtOnly.c_str(), &info));
    EXPECT_EQ(77u, info.fileSize);  // untouched unless read
    EXPECT_EQ(WaveReadResult::NotWave, ReadWaveInfoFromMemory(nullptr, 0, &info));
}

struct Damaged {
    const char* name;
    RiffBuilder file;
    DataDamage damage;
    uint64_t dataBytes;
};

TEST(ReadWaveInfo, DamagedDataRunsToTheEndInWholeFrames) {
    WaveFormat noFrameSize{1, 2, 44100, 176400, 0, 16};
    Damaged cases[] = {
        {"SizeZeroWithSamplesAfter", Stereo16().DataSizeField(0).DataFrames(10),
         DataDamage::SizeZero, 40},
        {"SizeZeroAndNothingAfter", Stereo16().Data({}), DataDamage::None, 0},
        // An empty part written with the chunks that followed its source's samples.
        {"SizeZeroBeforeWholeChunks", Stereo16().Data({}).Chunk("LIST", Bytes(5, 0x41)),
         DataDamage::None, 0},
        {"SizeUnsetEndingInAPartFrame",
         Stereo16().DataSizeField(kInDs64).DataFrames(10).Raw({1, 2, 3}), DataDamage::SizeUnset,
         40},
        {"SizeUnsetLooksLikeChunksAfter",
         Stereo16().DataSizeField(kInDs64).DataFrames(2).Chunk("LIST", Bytes(4, 0)),
         DataDamage::SizeUnset, 20},
        {"PastTheEndByOneByte", Stereo16().DataSizeField(41).DataFrames(10), DataDamage::PastEnd,
         40},
        {"PastTheEndIn24BitStereo",
         RiffBuilder().Format(1, 2, 48000, 24).DataSizeField(600).DataFrames(7).Raw({9, 9}),
         DataDamage::PastEnd, 42},
        {"NoFrameSizeCountsBytes",
         RiffBuilder().FormatRaw(noFrameSize).DataSizeField(kInDs64).Data(Bytes(6, 1)),
         DataDamage::SizeUnset, 6},
        {"Rf64DataFieldPastTheEnd",
         Wide("RF64", {.dataSize = 8}).Format(1, 2, 44100, 16).DataSizeField(12).DataFrames(2),
         DataDamage::PastEnd, 8},
        // A recorder writing RF64 from the start, killed: ds64 never came back to.
        {"Rf64CrashedWithDs64SizesZero",
         Wide("RF64", {.riffSize = 0, .dataSize = 0, .sampleCount = 0})
             .Format(1, 2, 44100, 16).Chunk("LIST", Bytes(4, 'l')).DataSizeField(kInDs64)
             .DataFrames(10).Raw({1, 2, 3}),
         DataDamage::Ds64Short, 40},
        // One that updates ds64 now and then: the samples went on after the last update.
        {"Bw64Ds64BehindTheSamples",
         Wide("BW64", {.riffSize = 100, .dataSize = 8, .sampleCount = 2})
             .Format(1, 2, 44100, 16).DataSizeField(kInDs64).DataFrames(10),
         DataDamage::Ds64Short, 40},
        {"Rf64Ds64SizeBeforeWholeChunks",
         Wide("RF64", {.dataSize = 8}).Format(1, 2, 44100, 16).DataSizeField(kInDs64)
             .DataFrames(2).Chunk("LIST", Bytes(12, 'l')),
         DataDamage::None, 8},
        {"Rf64Ds64SizeBeforeLessThanAFrame",
         Wide("RF64", {.dataSize = 8}).Format(1, 2, 44100, 16).DataSizeField(kInDs64)
             .DataFrames(2).Raw({1, 2, 3}),
         DataDamage::None, 8},
        {"Rf64DataFieldOfZeroIsNoDamage",
         Wide("RF64", {.dataSize = 0}).Format(1, 2, 44100, 16).DataFrames(0), DataDamage::None,
         0},
    };
    for (Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome read = Read(c.file.Bytes());
        ASSERT_EQ(WaveReadResult::Read, read.result);
        EXPECT_EQ(c.damage, read.info.damage);
        EXPECT_EQ(c.dataBytes, read.info.dataBytes);
        EXPECT_EQ(c.file.DataOffset(), read.info.dataOffset);
        if (c.damage != DataDamage::None) {
            EXPECT_EQ(read.info.dataChunk + 1, read.info.chunks.size()) << "walked past the data";
        }
    }
}

// A file cut at any byte: a RIFF file reads once its data chunk's header is whole and shows
// the frames that are there; an RF64 file is refused until it is whole, since ds64 claims it.
TEST(ReadWaveInfo, FileCutAtEveryByte) {
    RiffBuilder riff = RiffBuilder().Chunk("LIST", Bytes(7, 'l')).Format(1, 2, 44100, 16, 18)
                           .Chunk("fact", Bytes(4, 0)).DataFrames(3).Chunk("LIST", Bytes(2, 0));
    Bytes whole = riff.Bytes();
    uint64_t dataEnd = riff.DataOffset() + 12;
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        Outcome read = Read(Bytes(whole.begin(), whole.begin() + long(length)));
        if (length < riff.DataOffset()) {
            EXPECT_EQ(WaveReadResult::NotWave, read.result);
            continue;
        }
        ASSERT_EQ(WaveReadResult::Read, read.result);
        EXPECT_EQ(length < dataEnd ? DataDamage::PastEnd : DataDamage::None, read.info.damage);
        EXPECT_EQ(std::min<uint64_t>(length - riff.DataOffset(), 12) / 4 * 4,
                  read.info.dataBytes);
        EXPECT_EQ(length < dataEnd + 8 ? 4u : 5u, read.info.chunks.size());
    }

    Bytes wide = Wide("BW64").Format(1, 2, 44100, 16).DataSizeField(kInDs64).DataFrames(3)
                     .Chunk("LIST", Bytes(2, 0)).Bytes();
    for (size_t length = 0; length <= wide.size(); ++length) {
        SCOPED_TRACE(length);
        WaveReadResult expected = length < 12               ? WaveReadResult::NotWave
                                  : length < wide.size()    ? WaveReadResult::BadDs64
                                                            : WaveReadResult::Read;
        EXPECT_EQ(expected, Read(Bytes(wide.begin(), wide.begin() + long(length))).result);
    }
}

}  // namespace
