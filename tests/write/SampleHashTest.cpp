// Segment digests: what a copy sees in pieces of any size matches the file read back segment by
// segment on several threads, and a byte changed in any segment, or a length that cuts the
// segments otherwise, does not.
#include <gtest/gtest.h>

#include "tests/support/RiffBuilder.h"
#include "write/SampleHash.h"

namespace {

std::vector<uint64_t> DigestsInPieces(const std::vector<uint8_t>& bytes, size_t piece) {
    SegmentedHash hash;
    for (size_t at = 0; at < bytes.size(); at += piece)
        hash.See(bytes.data() + at, uint32_t(std::min(piece, bytes.size() - at)));
    return hash.Digests();
}

TEST(SampleHash, SegmentsReadBackMatchWhatACopySaw) {
    TempDir dir;
    const std::string path = dir.File("bytes.bin");
    const uint64_t sizes[] = {0, 1, kHashSegmentBytes, 2 * kHashSegmentBytes + 12345};
    for (const uint64_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(size + 7);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 2654435761u >> 13);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        // The samples start 7 bytes into the file; the copy sees them in odd pieces.
        const std::vector<uint8_t> samples(bytes.begin() + 7, bytes.end());
        const std::vector<uint64_t> digests = DigestsInPieces(samples, 65537);
        EXPECT_EQ(digests, DigestsInPieces(samples, 1 << 20));
        const File file = File::OpenShared(path.c_str());
        EXPECT_TRUE(SegmentsMatch(file, 7, size, digests));
        if (size > 1) {
            EXPECT_FALSE(SegmentsMatch(file, 7, size - 1, digests));
        }
        for (const uint64_t flip : {uint64_t{0}, size / 2, size - 1}) {
            if (size == 0) break;
            std::vector<uint8_t> changed = bytes;
            changed[7 + flip] ^= 0x40;
            ASSERT_TRUE(WriteFileBytes(dir.File("changed.bin"), changed));
            const File other = File::OpenShared(dir.File("changed.bin").c_str());
            EXPECT_FALSE(SegmentsMatch(other, 7, size, digests)) << "byte " << flip;
        }
    }
}

// Ranges of several files checked together: the first one that differs is named.
TEST(SampleHash, TheFirstRangeThatDiffersIsNamed) {
    TempDir dir;
    const std::vector<uint8_t> a(3 * kHashSegmentBytes / 2, 0x11), b(kHashSegmentBytes + 5, 0x22);
    std::vector<uint8_t> changed = b;
    changed.back() ^= 1;
    ASSERT_TRUE(WriteFileBytes(dir.File("a"), a));
    ASSERT_TRUE(WriteFileBytes(dir.File("b"), b));
    ASSERT_TRUE(WriteFileBytes(dir.File("c"), changed));
    const File fa = File::OpenShared(dir.File("a").c_str());
    const File fb = File::OpenShared(dir.File("b").c_str());
    const File fc = File::OpenShared(dir.File("c").c_str());
    const std::vector<uint64_t> da = DigestsInPieces(a, 4096), db = DigestsInPieces(b, 4096);
    const SegmentedRange ra{&fa, 0, a.size(), &da}, rb{&fb, 0, b.size(), &db},
        rc{&fc, 0, b.size(), &db};
    EXPECT_EQ(FirstMismatch({ra, rb}), 2u);
    EXPECT_EQ(FirstMismatch({ra, rc, rb}), 1u);
    EXPECT_EQ(FirstMismatch({rc, ra, rc}), 0u);
    EXPECT_EQ(FirstMismatch({}), 0u);
}

}  // namespace
