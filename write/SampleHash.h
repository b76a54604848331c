#pragma once
// XXH3-64 of sample bytes for verification: of a whole stream, or of each segment of it, so that
// a long output can be read back on several threads and still be compared byte for byte.
// On x86 the library's dispatching entry points pick its fastest kernel (AVX2 where the
// processor has it) at run time: about three times the portable one, on the copy's path.
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#else
#include <xxhash.h>
#endif

#include <cstdint>
#include <vector>

#include "platform/File.h"

class SampleHash : public ByteObserver {
public:
    SampleHash() : state_(XXH3_createState()) { Reset(); }
    ~SampleHash() override { XXH3_freeState(state_); }
    SampleHash(const SampleHash&) = delete;
    SampleHash& operator=(const SampleHash&) = delete;
    void See(const uint8_t* bytes, uint32_t count) override {
        XXH3_64bits_update(state_, bytes, count);
    }
    uint64_t Digest() const { return XXH3_64bits_digest(state_); }
    void Reset() { XXH3_64bits_reset(state_); }

private:
    XXH3_state_t* state_;
};

// The stream is cut into segments of this many bytes (the last may be shorter).
constexpr uint64_t kHashSegmentBytes = 16 << 20;

// The digest of each segment of the bytes it sees, in order; one digest for no bytes at all.
class SegmentedHash : public ByteObserver {
public:
    void See(const uint8_t* bytes, uint32_t count) override;
    std::vector<uint64_t> Digests() const;

private:
    SampleHash current_;
    uint64_t filled_ = 0;
    std::vector<uint64_t> digests_;
};

// Bytes of a file that, cut into segments as SegmentedHash cuts them, should have `digests`.
struct SegmentedRange {
    const File* file = nullptr;
    uint64_t from = 0, bytes = 0;
    const std::vector<uint64_t>* digests = nullptr;
};
// The index of the first range whose bytes do not have its digests (ranges.size() when all do);
// the segments of all the ranges are read and hashed together on a few threads.
size_t FirstMismatch(const std::vector<SegmentedRange>& ranges);
// 1 when the one range has its digests.
bool SegmentsMatch(const File& file, uint64_t from, uint64_t bytes,
                   const std::vector<uint64_t>& digests);
