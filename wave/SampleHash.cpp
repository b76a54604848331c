#include "wave/SampleHash.h"

#include <algorithm>
#include <atomic>
#include <thread>

void SegmentedHash::See(const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        const uint32_t room = uint32_t(std::min<uint64_t>(kHashSegmentBytes - filled_, count));
        current_.See(bytes, room);
        filled_ += room;
        bytes += room;
        count -= room;
        if (filled_ == kHashSegmentBytes) {
            digests_.push_back(current_.Digest());
            current_.Reset();
            filled_ = 0;
        }
    }
}

std::vector<uint64_t> SegmentedHash::Digests() const {
    std::vector<uint64_t> digests = digests_;
    if (filled_ > 0 || digests.empty()) digests.push_back(current_.Digest());
    return digests;
}

bool SegmentsMatch(const File& file, uint64_t from, uint64_t bytes,
                   const std::vector<uint64_t>& digests) {
    const size_t count = size_t(std::max<uint64_t>(1, (bytes + kHashSegmentBytes - 1) /
                                                          kHashSegmentBytes));
    if (digests.size() != count) return false;
    std::atomic<size_t> next{0};
    std::atomic<bool> matches{true};
    // Each segment is read at explicit positions, so the threads share the file freely.
    const auto work = [&] {
        for (size_t i; matches && (i = next++) < count;) {
            const uint64_t at = i * kHashSegmentBytes;
            SampleHash hash;
            if (!ScanRange(file, from + at, std::min(kHashSegmentBytes, bytes - at), hash) ||
                hash.Digest() != digests[i])
                matches = false;
        }
    };
    const size_t threads =
        std::min<size_t>({count, std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    return matches;
}
