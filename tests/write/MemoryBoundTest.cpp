// A write's memory does not follow the file: a sparse source with a large JUNK chunk after its
// samples is cut and extended in place by a child process whose peak resident size is measured.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "tests/write/WriterTestSupport.h"

namespace {

constexpr uint64_t kJunkBytes = 96u << 20;
constexpr long kBoundKiB = 64 << 10;

// Runs `work` in a child; its exit code, and its peak resident size in KiB.
int RunMeasured(const std::function<int()>& work, long* peakKiB) {
    const pid_t pid = fork();
    if (pid == 0) _exit(work());
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    *peakKiB = usage.ru_maxrss;
    return WEXITSTATUS(status);
}

// A wave file of `frames` 16-bit stereo frames and a JUNK chunk of kJunkBytes that is a hole.
std::vector<uint8_t> WriteSparseWave(const std::string& path, uint32_t frames, uint8_t seed) {
    std::vector<uint8_t> head = RiffBuilder()
                                    .Format(1, 2, 44100, 16)
                                    .DataFrames(frames, Samples::Seeded(seed))
                                    .Chunk("JUNK", {})
                                    .Bytes();
    const uint64_t junkSizeAt = head.size() - 4, total = head.size() + kJunkBytes;
    for (int i = 0; i < 4; ++i) {
        head[4 + i] = uint8_t((total - 8) >> (8 * i));
        head[junkSizeAt + i] = uint8_t(kJunkBytes >> (8 * i));
    }
    EXPECT_TRUE(WriteFileBytes(path, head));
    EXPECT_EQ(truncate(path.c_str(), off_t(total)), 0);
    return head;
}

uint64_t SizeOf(const std::string& path) {
    FileStamp stamp;
    return StampOfPath(path.c_str(), &stamp) ? stamp.size : 0;
}

TEST(WriterMemory, InPlaceWritesStayBoundedWhateverTheTrailingBytes) {
    TempDir dir;
    const std::string src = dir.File("src.wav"), second = dir.File("second.wav");
    const uint32_t frames = 1 << 18;  // 1 MiB of samples
    WriteSparseWave(src, frames, 1);
    ASSERT_TRUE(RiffBuilder().Format(1, 2, 44100, 16).DataFrames(1000).WriteTo(second));
    long peak = 0;
    // Cut to the first half (the trailing bytes move down by half a mebibyte), then extend by
    // 1000 frames (they move up onto themselves, through a copy past the end).
    ASSERT_EQ(RunMeasured(
                  [&] { return int(SplitChecked(src, frames / 2, frames, src, "", true).result); },
                  &peak),
              int(WriteResult::Written));
    EXPECT_LT(peak, kBoundKiB);
    EXPECT_EQ(SizeOf(src), 44 + frames / 2 * 4 + 8 + kJunkBytes);
    ASSERT_EQ(RunMeasured(
                  [&] {
                      return int(JoinWaveChecked(nullptr, src.c_str(), src.c_str(), second.c_str(),
                                                 true, nullptr)
                                     .result);
                  },
                  &peak),
              int(WriteResult::Written));
    EXPECT_LT(peak, kBoundKiB);
    EXPECT_EQ(SizeOf(src), 44 + (frames / 2 + 1000) * 4 + 8 + kJunkBytes);
    WaveFormat format;
    uint32_t dataSize = 0, dataOffset = 0, fileSize = 0;
    ASSERT_EQ(ReadWaveLayout(src.c_str(), &format, &dataSize, &dataOffset, &fileSize), 1);
    EXPECT_EQ(dataSize, (frames / 2 + 1000) * 4);
}

}  // namespace
