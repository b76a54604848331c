#include "platform/Clone.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RiffBuilder.h"
#include "tests/support/XfsImage.h"

namespace {

constexpr uint64_t kBlock = XfsImage::kBlockBytes;

std::vector<uint8_t> NoiseBytes(size_t count, uint64_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        byte = uint8_t(seed);
    }
    return bytes;
}

class CloneOnXfs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Image().Ready()) {
            std::printf("note: no XFS image, clone tests skipped: %s\n", Image().Note().c_str());
            GTEST_SKIP() << Image().Note();
        }
    }
    static const XfsImage& Image() { return SharedXfsImage(); }
};

// The source's bytes and an output that holds `to` bytes before the range, as a writer's
// temporary file holds its header; with `after` bytes, the output already reaches past the
// range, whose old bytes must all be replaced.
struct Files {
    std::vector<uint8_t> source, expected;
    File from, to;
};

Files MakeFiles(const std::string& fromPath, const std::string& toPath, uint64_t sourceBytes,
                uint64_t from, uint64_t to, uint64_t bytes, uint64_t after) {
    Files files;
    files.source = NoiseBytes(sourceBytes, 88172645463325252ull + from + bytes);
    std::vector<uint8_t> output(after > 0 ? to + bytes + after : to, 0xA5);
    EXPECT_EQ(1, WriteFileBytes(fromPath, files.source));
    EXPECT_EQ(1, WriteFileBytes(toPath, output));
    output.resize(std::max<uint64_t>(output.size(), to + bytes));
    std::copy_n(files.source.begin() + from, bytes, output.begin() + to);
    files.expected = output;
    files.from = File::OpenShared(fromPath.c_str());
    files.to = File::OpenExclusive(toPath.c_str(), true);
    EXPECT_TRUE(files.from.IsOpen() && files.to.IsOpen());
    return files;
}

TEST_F(CloneOnXfs, ClonesTheWholeBlocksAtCongruentOffsetsAndCopiesTheRest) {
    struct Case {
        const char* name;
        uint64_t from, to, bytes, after, cloned;
    } cases[] = {
        {"congruent at 44", 44, 44, 64 * kBlock, 0, 63 * kBlock},
        {"congruent, output blocks further on", 44, 3 * kBlock + 44, 64 * kBlock, 0, 63 * kBlock},
        {"block-aligned span", kBlock, 2 * kBlock, 16 * kBlock, 0, 16 * kBlock},
        {"ends mid-block inside the output", kBlock, kBlock, 8 * kBlock + 100, 5000, 8 * kBlock},
        {"offsets not congruent", 44, 46, 64 * kBlock, 0, 0},
        {"within one block", 100, 100, 3000, 0, 0},
        {"reaches no whole block", 44, 44, kBlock, 0, 0},
        {"empty", 44, 44, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fromPath = Image().Path("source"), toPath = Image().Path("output");
        Files files =
            MakeFiles(fromPath, toPath, c.from + c.bytes + 3000, c.from, c.to, c.bytes, c.after);
        uint64_t copiedByCaller = 0;
        const RangeCopier copier = [&](uint64_t fromOffset, uint64_t toOffset, uint64_t bytes) {
            copiedByCaller += bytes;
            return CopyRange(files.from, fromOffset, files.to, toOffset, bytes);
        };
        const CloneOutcome outcome =
            CloneOrCopyRange(files.from, c.from, files.to, c.to, c.bytes, copier);
        EXPECT_EQ(1, outcome.ok);
        EXPECT_EQ(c.cloned, outcome.clonedBytes);
        EXPECT_EQ(c.bytes - c.cloned, outcome.copiedBytes);
        EXPECT_EQ(outcome.copiedBytes, copiedByCaller);
        EXPECT_TRUE(ReadFileBytes(toPath) == files.expected);
        // The writers go on from their own positions after a span.
        uint64_t fromAt = 1, toAt = 1;
        EXPECT_TRUE(files.from.Position(&fromAt) && files.to.Position(&toAt));
        EXPECT_EQ(0u, fromAt + toAt);
        if (c.cloned > 0) {
            EXPECT_EQ(1, SharesBlocks(files.from, c.from + outcome.cloneStart, files.to,
                                      c.to + outcome.cloneStart, outcome.clonedBytes));
        }
        // Copied bytes sit on blocks of their own: the span as a whole is not proven shared.
        if (outcome.copiedBytes > 0) {
            EXPECT_EQ(0, SharesBlocks(files.from, c.from, files.to, c.to, c.bytes));
        }
        files.from.Close();
        files.to.Close();
        ASSERT_EQ(1, DeletePath(fromPath.c_str()));
        ASSERT_EQ(1, DeletePath(toPath.c_str()));
    }
}

// Shared blocks prove equal bytes only at the same distance into both ranges: blocks shared
// one block apart hold other bytes.
TEST_F(CloneOnXfs, SharedBlocksProveOnlyTheRangeTheyWereClonedFrom) {
    const std::string fromPath = Image().Path("source"), toPath = Image().Path("output");
    Files files = MakeFiles(fromPath, toPath, 10 * kBlock, kBlock, 0, 8 * kBlock, 0);
    ASSERT_EQ(8 * kBlock, CloneOrCopyRange(files.from, kBlock, files.to, 0, 8 * kBlock).clonedBytes);
    EXPECT_EQ(1, SharesBlocks(files.from, kBlock, files.to, 0, 8 * kBlock));
    EXPECT_EQ(1, SharesBlocks(files.from, 2 * kBlock + 10, files.to, kBlock + 10, 100));
    EXPECT_EQ(0, SharesBlocks(files.from, 0, files.to, 0, 8 * kBlock));
    EXPECT_EQ(0, SharesBlocks(files.from, 2 * kBlock, files.to, 0, 7 * kBlock));
    // Past the output's end there is nothing to prove with.
    EXPECT_EQ(0, SharesBlocks(files.from, kBlock, files.to, 0, 9 * kBlock));
}

TEST_F(CloneOnXfs, CloneTakesNoSpaceWhereACopyTakesItsBytes) {
    constexpr uint64_t kSpan = 64 << 20;
    struct Case {
        const char* name;
        uint64_t to;
        bool shares;
    } cases[] = {{"congruent", 44, true}, {"not congruent", 45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fromPath = Image().Path("source"), toPath = Image().Path("output");
        Files files = MakeFiles(fromPath, toPath, 44 + kSpan, 44, c.to, kSpan, 0);
        const uint64_t freeBefore = Image().FreeBytes();
        ASSERT_EQ(1, CloneOrCopyRange(files.from, 44, files.to, c.to, kSpan).ok);
        const uint64_t used = freeBefore - Image().FreeBytes();
        if (c.shares) {
            EXPECT_LT(used, uint64_t{1} << 20);
        } else {
            EXPECT_GE(used, kSpan);
        }
        // Proof of the shared middle, without its first and last partial blocks.
        EXPECT_EQ(c.shares ? 1 : 0,
                  SharesBlocks(files.from, kBlock, files.to, kBlock + c.to - 44, kSpan - kBlock));
        EXPECT_TRUE(ReadFileBytes(toPath) == files.expected);
        files.from.Close();
        files.to.Close();
        ASSERT_EQ(1, DeletePath(fromPath.c_str()));
        ASSERT_EQ(1, DeletePath(toPath.c_str()));
    }
}

// A folder of its own under `base`, removed with what it holds.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& base) {
        std::string pattern = base + "/clone-test-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool Made() const { return !path_.empty(); }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

TEST(CloneFallback, FilesystemsThatRefuseTheCloneGetTheSameBytesByCopy) {
    std::unique_ptr<XfsImage> xfs = std::make_unique<XfsImage>();
    ScratchDir build(std::filesystem::current_path().string()), shm("/dev/shm");
    struct Case {
        const char* name;
        std::string fromPath, toPath;
    } cases[] = {
        {"build folder", build.Path("source"), build.Path("output")},
        {"tmpfs", shm.Path("source"), shm.Path("output")},
        {"XFS source, output on the build folder", xfs->Path("source"), build.Path("output")},
    };
    const bool made[] = {build.Made(), shm.Made(), build.Made() && xfs->Ready()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (!made[i]) {
            std::printf("note: %s not available, case skipped\n", c.name);
            continue;
        }
        Files files = MakeFiles(c.fromPath, c.toPath, 44 + 64 * kBlock, 44, 44, 64 * kBlock, 0);
        const CloneOutcome outcome = CloneOrCopyRange(files.from, 44, files.to, 44, 64 * kBlock);
        EXPECT_EQ(1, outcome.ok);
        EXPECT_EQ(0u, outcome.clonedBytes);
        EXPECT_EQ(64 * kBlock, outcome.copiedBytes);
        EXPECT_TRUE(ReadFileBytes(c.toPath) == files.expected);
        EXPECT_EQ(0, SharesBlocks(files.from, kBlock, files.to, kBlock, 32 * kBlock));
    }
}

TEST(SplitForClone, DividesASpanIntoHeadWholeBlocksAndTail) {
    struct Case {
        uint64_t from, to, bytes, block;
        CloneSplit split;
    } cases[] = {
        {44, 44, 3 * kBlock, kBlock, {kBlock - 44, 2 * kBlock, 44}},
        {44, kBlock + 44, 2 * kBlock - 44, kBlock, {kBlock - 44, kBlock, 0}},
        {0, 0, 2 * kBlock, kBlock, {0, 2 * kBlock, 0}},
        {0, 0, 2 * kBlock - 1, kBlock, {0, kBlock, kBlock - 1}},
        {44, 45, 3 * kBlock, kBlock, {3 * kBlock, 0, 0}},
        {44, 44, 2 * kBlock - 45, kBlock, {2 * kBlock - 45, 0, 0}},
        {44, 44, 3 * kBlock, 0, {3 * kBlock, 0, 0}},
        {1024 + 44, 44, 3 * 1024, 1024, {1024 - 44, 2 * 1024, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", " << c.bytes << " bytes");
        const CloneSplit split = SplitForClone(c.from, c.to, c.bytes, c.block);
        EXPECT_EQ(c.split.headBytes, split.headBytes);
        EXPECT_EQ(c.split.blockBytes, split.blockBytes);
        EXPECT_EQ(c.split.tailBytes, split.tailBytes);
    }
}

}  // namespace
