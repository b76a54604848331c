// The 64-bit reader on real files: RF64, BW64 and damaged RIFF files past 4 GiB (sparse, so
// they cost nothing), and files that ffmpeg and sox write, read here and by ffprobe and soxi.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/RiffBuilder.h"
#include "wave/WaveInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kInDs64 = 0xFFFFFFFFu;
constexpr uint64_t k4GiB = uint64_t(1) << 32;

std::string Id(const char id[4]) { return std::string(id, 4); }

RiffBuilder Stereo16() { return RiffBuilder().Format(1, 2, 44100, 16); }

// Writes `header` at the start of `path` and `tail` at `tailAt`, leaving a hole between: a
// file of several GiB that costs nothing to write or read.
bool WriteSparse(const std::string& path, const Bytes& header, uint64_t tailAt, const Bytes& tail) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = pwrite(fd, header.data(), header.size(), 0) == ssize_t(header.size()) &&
              pwrite(fd, tail.data(), tail.size(), off_t(tailAt)) == ssize_t(tail.size());
    return close(fd) == 0 && ok;
}

struct Big {
    const char* magic;
    uint64_t dataBytes;
};

// RF64 and BW64 files with data around and past 4 GiB and a chunk after it, at its 64-bit place.
TEST(ReadWaveInfo, ReadsWideFilesPast4GiB) {
    TempDir dir;
    std::string path = dir.File("big.wav");
    const Bytes list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
    for (Big c : {Big{"RF64", k4GiB - 4}, Big{"BW64", k4GiB}, Big{"RF64", k4GiB + 4},
                  Big{"RF64", k4GiB + k4GiB / 2}}) {
        SCOPED_TRACE(c.dataBytes);
        uint64_t dataOffset = 80, fileSize = dataOffset + c.dataBytes + list.size();
        RiffBuilder header = RiffBuilder().Magic(c.magic).RiffSizeField(kInDs64)
                                 .Ds64({.riffSize = fileSize - 8, .dataSize = c.dataBytes,
                                        .sampleCount = c.dataBytes / 4})
                                 .Format(1, 2, 44100, 16).DataSizeField(kInDs64).Data({});
        ASSERT_EQ(dataOffset, header.DataOffset());
        if (!WriteSparse(path, header.Bytes(), dataOffset + c.dataBytes, list))
            GTEST_SKIP() << "no sparse files here";
        WaveInfo info;
        ASSERT_EQ(WaveReadResult::Read, ReadWaveInfo(path.c_str(), &info));
        EXPECT_EQ(fileSize, info.fileSize);
        EXPECT_EQ(fileSize - 8, info.riffSize);
        EXPECT_EQ(c.dataBytes, info.dataSize);
        EXPECT_EQ(c.dataBytes, info.dataBytes);
        EXPECT_EQ(c.dataBytes / 4, info.ds64SampleCount);
        ASSERT_EQ(4u, info.chunks.size());
        EXPECT_EQ("LIST", Id(info.chunks[3].id));
        EXPECT_EQ(dataOffset + c.dataBytes, info.chunks[3].offset);
    }
}

// A RIFF recording that went on past 4 GiB with its data size never written.
TEST(ReadWaveInfo, DamagedRiffPast4GiBShowsAllItsFrames) {
    TempDir dir;
    std::string path = dir.File("long.wav");
    uint64_t fileSize = k4GiB + k4GiB / 2 + 3;
    for (uint32_t sizeField : {kInDs64, 0u}) {
        SCOPED_TRACE(sizeField);
        if (!WriteSparse(path, Stereo16().DataSizeField(sizeField).Data({}).Bytes(), fileSize - 1,
                         {0}))
            GTEST_SKIP() << "no sparse files here";
        WaveInfo info;
        ASSERT_EQ(WaveReadResult::Read, ReadWaveInfo(path.c_str(), &info));
        EXPECT_EQ(sizeField == 0 ? DataDamage::SizeZero : DataDamage::SizeUnset, info.damage);
        EXPECT_EQ((fileSize - 44) / 4 * 4, info.dataBytes);
    }
}

// The first line a command prints, or "" when it fails. Reads to the end, so that the command
// is not cut off by a closed pipe.
std::string FirstLine(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return "";
    std::string text;
    char buffer[256];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
    if (pclose(pipe) != 0) return "";
    return text.substr(0, text.find_first_of("\r\n"));
}

struct Written {
    const char* name;
    const char* command;  // writes $out
    Container container;
    DataDamage damage;
};

// Files that ffmpeg and sox write, read here and by ffprobe: the same frames and channels.
TEST(ReadWaveInfo, AgreesWithFfprobeOnFilesOthersWrite) {
    if (FirstLine("command -v ffmpeg && command -v ffprobe && command -v sox").empty())
        GTEST_SKIP() << "ffmpeg or sox is not installed";
    const std::string sine = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.5:";
    Written cases[] = {
        {"FfmpegRf64", "-ac 2 -c:a pcm_s16le -rf64 always \"$out\"", Container::Rf64,
         DataDamage::None},
        {"FfmpegRiff24BitWithList", "-c:a pcm_s24le \"$out\"", Container::Riff, DataDamage::None},
        {"FfmpegToAPipe", "-ac 2 -c:a pcm_s16le -f wav - | cat >\"$out\"", Container::Riff,
         DataDamage::SizeUnset},
        {"Sox", "", Container::Riff, DataDamage::None},
    };
    TempDir dir;
    for (const Written& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File(std::string(c.name) + ".wav");
        std::string write = std::string(c.command).empty()
                                ? "sox -n -r 44100 -c 2 -b 16 \"$out\" synth 0.25 sine 440"
                                : sine + "sample_rate=8000 " + c.command;
        ASSERT_EQ(0, system(("out='" + path + "'; " + write).c_str()));
        WaveInfo info;
        ASSERT_EQ(WaveReadResult::Read, ReadWaveInfo(path.c_str(), &info));
        EXPECT_EQ(c.container, info.container);
        EXPECT_EQ(c.damage, info.damage);
        std::string probe = "ffprobe -v error -select_streams a:0 -of csv=p=0 -show_entries ";
        uint64_t frames = info.dataBytes / info.format.nBlockAlign;
        EXPECT_EQ(std::to_string(frames), FirstLine(probe + "stream=duration_ts '" + path + "'"));
        EXPECT_EQ(std::to_string(info.format.nChannels),
                  FirstLine(probe + "stream=channels '" + path + "'"));
        if (c.container == Container::Rf64) {
            EXPECT_EQ(frames, info.ds64SampleCount);
        }
        if (std::string(c.command).empty()) {
            EXPECT_EQ(std::to_string(frames), FirstLine("soxi -s '" + path + "'"));
        }
    }
}

}  // namespace
