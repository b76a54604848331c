#include "platform/Clone.h"

#include <errno.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kCopyBufferBytes = 1 << 20;
// The plain copy sends each stride of output to disk while it copies the next, as the writers
// do, so that the caller's closing sync finds little left.
constexpr uint64_t kWritebackStride = 32 << 20;

int CloneBlocks(const File& from, uint64_t fromOffset, File& to, uint64_t toOffset,
                uint64_t bytes) {
    // A length of 0 would mean "to the source's end": never ask for it.
    if (bytes == 0) return 0;
    file_clone_range range{};
    range.src_fd = from.Descriptor();
    range.src_offset = fromOffset;
    range.src_length = bytes;
    range.dest_offset = toOffset;
    return ioctl(to.Descriptor(), FICLONERANGE, &range) == 0 ? 1 : 0;
}

struct Extent {
    uint64_t logical, physical, length;
    uint32_t flags;
};

// Extents whose bytes cannot be located on disk one for one, or read other than they lie.
constexpr uint32_t kUnprovable = FIEMAP_EXTENT_UNKNOWN | FIEMAP_EXTENT_DELALLOC |
                                 FIEMAP_EXTENT_ENCODED | FIEMAP_EXTENT_DATA_ENCRYPTED |
                                 FIEMAP_EXTENT_NOT_ALIGNED | FIEMAP_EXTENT_DATA_INLINE |
                                 FIEMAP_EXTENT_DATA_TAIL | FIEMAP_EXTENT_UNWRITTEN;

// The extents that map any of [start, start + bytes) of the open file, in file order, after
// syncing it (delayed allocations have no blocks yet). 0 when the filesystem cannot tell.
int MapExtents(int fd, uint64_t start, uint64_t bytes, std::vector<Extent>* extents) {
    constexpr uint32_t kBatch = 128;
    std::vector<uint64_t> buffer((sizeof(fiemap) + kBatch * sizeof(fiemap_extent)) / 8 + 1);
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    const uint64_t end = start + bytes;
    for (uint64_t at = start; at < end;) {
        std::memset(map, 0, sizeof(fiemap));
        map->fm_start = at;
        map->fm_length = end - at;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kBatch;
        if (ioctl(fd, FS_IOC_FIEMAP, map) != 0) return 0;
        if (map->fm_mapped_extents == 0) break;
        for (uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& e = map->fm_extents[i];
            extents->push_back({e.fe_logical, e.fe_physical, e.fe_length, e.fe_flags});
        }
        const Extent& last = extents->back();
        if ((last.flags & FIEMAP_EXTENT_LAST) || last.logical + last.length <= at) break;
        at = last.logical + last.length;
    }
    return 1;
}

// The shared, provable extent that holds byte `at`, searching on from *index (the walk only
// moves forward); null for a hole or an extent that proves nothing.
const Extent* SharedExtentAt(const std::vector<Extent>& extents, size_t* index, uint64_t at) {
    while (*index < extents.size() && extents[*index].logical + extents[*index].length <= at)
        ++*index;
    if (*index == extents.size()) return nullptr;
    const Extent& e = extents[*index];
    if (e.logical > at || (e.flags & kUnprovable) || !(e.flags & FIEMAP_EXTENT_SHARED))
        return nullptr;
    return &e;
}

int CopyWithWriteback(const File& from, uint64_t fromOffset, File& to, uint64_t toOffset,
                      uint64_t bytes) {
    if (!from.IsOpen() || !to.IsOpen()) return 0;
    std::vector<uint8_t> buffer(std::min(bytes, kCopyBufferBytes));
    uint64_t done = 0, sent = 0;
    while (done < bytes) {
        const size_t want = size_t(std::min<uint64_t>(buffer.size(), bytes - done));
        const ssize_t got = pread(from.Descriptor(), buffer.data(), want, off_t(fromOffset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || !to.WriteAt(toOffset + done, buffer.data(), uint32_t(got))) return 0;
        done += uint64_t(got);
        if (done - sent >= kWritebackStride) {
            to.StartWriteback(toOffset + sent, done - sent);
            sent = done;
        }
    }
    return 1;
}

}  // namespace

uint64_t CloneBlockBytes(const File& file) {
    struct statfs fs;
    if (!file.IsOpen() || fstatfs(file.Descriptor(), &fs) != 0 || fs.f_bsize <= 0) return 0;
    return uint64_t(fs.f_bsize);
}

uint64_t CloneBlockBytesAt(const char* path) {
    struct statfs fs;
    if (!path || statfs(path, &fs) != 0 || fs.f_bsize <= 0) return 0;
    return uint64_t(fs.f_bsize);
}

CloneSplit SplitForClone(uint64_t fromOffset, uint64_t toOffset, uint64_t bytes,
                         uint64_t blockBytes) {
    const CloneSplit allCopied{.headBytes = bytes};
    if (blockBytes == 0 || fromOffset % blockBytes != toOffset % blockBytes) return allCopied;
    const uint64_t head = (blockBytes - fromOffset % blockBytes) % blockBytes;
    if (head >= bytes) return allCopied;
    const uint64_t blocks = (bytes - head) / blockBytes * blockBytes;
    if (blocks == 0) return allCopied;
    return {.headBytes = head, .blockBytes = blocks, .tailBytes = bytes - head - blocks};
}

CloneOutcome CloneOrCopyRange(const File& from, uint64_t fromOffset, File& to, uint64_t toOffset,
                              uint64_t bytes, const RangeCopier& copy) {
    const auto put = [&](uint64_t at, uint64_t n) {
        if (n == 0) return 1;
        return copy ? copy(fromOffset + at, toOffset + at, n)
                    : CopyWithWriteback(from, fromOffset + at, to, toOffset + at, n);
    };
    const uint64_t block = CloneBlockBytes(to);
    const CloneSplit split =
        SplitForClone(fromOffset, toOffset, bytes, CloneBlockBytes(from) == block ? block : 0);
    CloneOutcome outcome;
    // The blocks go first, so that where they cannot be shared the whole span is copied in one
    // call, exactly as without clones (the caller's pieces and progress fall where they did).
    if (!CloneBlocks(from, fromOffset + split.headBytes, to, toOffset + split.headBytes,
                     split.blockBytes)) {
        outcome.ok = put(0, bytes);
        outcome.copiedBytes = outcome.ok ? bytes : 0;
        return outcome;
    }
    if (!put(0, split.headBytes) || !put(split.headBytes + split.blockBytes, split.tailBytes))
        return outcome;
    outcome.cloneStart = split.headBytes;
    outcome.clonedBytes = split.blockBytes;
    outcome.copiedBytes = bytes - split.blockBytes;
    outcome.ok = 1;
    return outcome;
}

int SharesBlocks(const File& a, uint64_t aOffset, const File& b, uint64_t bOffset, uint64_t bytes) {
    if (bytes == 0) return 1;
    uint64_t aDevice = 0, bDevice = 0, inode = 0;
    // Physical addresses only compare within one filesystem.
    if (!a.Identity(&aDevice, &inode) || !b.Identity(&bDevice, &inode) || aDevice != bDevice)
        return 0;
    if (aOffset > UINT64_MAX - bytes || bOffset > UINT64_MAX - bytes) return 0;
    std::vector<Extent> aExtents, bExtents;
    if (!MapExtents(a.Descriptor(), aOffset, bytes, &aExtents) ||
        !MapExtents(b.Descriptor(), bOffset, bytes, &bExtents))
        return 0;
    size_t aIndex = 0, bIndex = 0;
    for (uint64_t done = 0; done < bytes;) {
        const Extent* inA = SharedExtentAt(aExtents, &aIndex, aOffset + done);
        const Extent* inB = SharedExtentAt(bExtents, &bIndex, bOffset + done);
        if (inA == nullptr || inB == nullptr) return 0;
        const uint64_t intoA = aOffset + done - inA->logical, intoB = bOffset + done - inB->logical;
        if (inA->physical + intoA != inB->physical + intoB) return 0;
        done += std::min({inA->length - intoA, inB->length - intoB, bytes - done});
    }
    return 1;
}
