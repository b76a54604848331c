#pragma once
// Block cloning on copy-on-write filesystems (XFS with reflink, btrfs and others): an output
// can take a source's own disk blocks instead of a copy of their bytes, in about the time of a
// metadata update and without the space. Only whole blocks that sit at the same offset within
// a block in both files can be shared; everything else is copied. Whatever happens, the output
// holds exactly the bytes a copy would have written.
//
// Nothing here moves either file's current position.
#include <cstdint>
#include <functional>

#include "platform/File.h"

// The unit clones align to: the filesystem's block size (statfs f_bsize), which is the size the
// kernel checks offsets and lengths against. st_blksize is only a preferred I/O size, at least a
// page and a stripe width with some mount options, so it would find fewer spans alignable.
// 0 when it cannot be read.
uint64_t CloneBlockBytes(const File& file);
// The same for the filesystem that holds `path` (a file or a folder).
uint64_t CloneBlockBytesAt(const char* path);

// How a span of `bytes` bytes from `fromOffset` to `toOffset` divides for a clone in blocks of
// `blockBytes`: the head up to the first block boundary, the whole blocks, and the tail after
// the last whole block. All head when the offsets are not congruent modulo the block size or
// the block size is 0.
struct CloneSplit {
    uint64_t headBytes = 0, blockBytes = 0, tailBytes = 0;
};
CloneSplit SplitForClone(uint64_t fromOffset, uint64_t toOffset, uint64_t bytes,
                         uint64_t blockBytes);

// Writes the `bytes` bytes at `fromOffset` in the source to `toOffset` in the output, however
// the caller likes (its own buffers, progress, writeback). 1 on success, 0 on an I/O error.
using RangeCopier = std::function<int(uint64_t fromOffset, uint64_t toOffset, uint64_t bytes)>;

// What CloneOrCopyRange did: cloneStart is where, counted from the span's start, the cloned
// bytes begin (they run for clonedBytes); the rest of the span was copied.
struct CloneOutcome {
    int ok = 0;
    uint64_t cloneStart = 0, clonedBytes = 0, copiedBytes = 0;
};

// Puts the `bytes` bytes at `fromOffset` in `from` at `toOffset` in `to`: the whole blocks of the
// span (SplitForClone with both files' block size) are cloned with FICLONERANGE first, then the
// head and tail copied with `copy` (when empty, a plain copy that sends its output to disk as
// it goes).
// Where the filesystem refuses the clone, for any reason (no reflink, another filesystem, a busy
// file), the whole span is copied in one call instead, which rewrites whatever a partial clone
// left. `to` must be open for writing; the output may grow.
// ok is 0 only when a copy failed; the range then holds no defined bytes.
CloneOutcome CloneOrCopyRange(const File& from, uint64_t fromOffset, File& to, uint64_t toOffset,
                              uint64_t bytes, const RangeCopier& copy = {});

// 1 when every byte of the range in `b` sits on the same physical disk block, at the same place,
// as the byte at the same distance into the range in `a`, and the filesystem marks b's extents
// shared (FIEMAP, after syncing both files). This proves the bytes equal without reading them.
// 0 as soon as anything cannot be proven: a hole, an unwritten, delayed, inline or encoded
// (compressed, encrypted) extent, files on different devices, or a filesystem without FIEMAP.
// An empty range is proven.
int SharesBlocks(const File& a, uint64_t aOffset, const File& b, uint64_t bOffset, uint64_t bytes);
