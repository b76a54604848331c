#include "write/SampleHash.h"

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

namespace {

uint64_t SegmentsOf(uint64_t bytes) {
    return std::max<uint64_t>(1, (bytes + kHashSegmentBytes - 1) / kHashSegmentBytes);
}

}  // namespace

size_t FirstMismatch(const std::vector<SegmentedRange>& ranges) {
    // Every segment of every range, as (range, segment), in order.
    std::vector<std::pair<size_t, uint64_t>> segments;
    // The holes of each range, looked for once here: the threads then only pread, at positions
    // of their own, and never move a descriptor they share.
    std::vector<std::vector<DataRun>> runs;
    for (size_t r = 0; r < ranges.size(); ++r) {
        const SegmentedRange& range = ranges[r];
        if (range.digests->size() != SegmentsOf(range.bytes)) return r;
        for (uint64_t i = 0; i < SegmentsOf(range.bytes); ++i) segments.emplace_back(r, i);
        runs.push_back(DataRunsOf(*range.file, range.from, range.bytes));
    }
    std::atomic<size_t> next{0}, first{ranges.size()};
    const auto work = [&] {
        for (size_t k; (k = next++) < segments.size();) {
            const auto [r, i] = segments[k];
            if (r >= first) continue;
            const SegmentedRange& range = ranges[r];
            const uint64_t at = i * kHashSegmentBytes;
            SampleHash hash;
            if (ScanRangeOfRuns(*range.file, runs[r], range.from + at,
                                std::min(kHashSegmentBytes, range.bytes - at), hash) &&
                hash.Digest() == (*range.digests)[i])
                continue;
            for (size_t seen = first; r < seen && !first.compare_exchange_weak(seen, r);) {
            }
        }
    };
    const size_t threads = std::min<size_t>(
        {segments.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    return first;
}

bool SegmentsMatch(const File& file, uint64_t from, uint64_t bytes,
                   const std::vector<uint64_t>& digests) {
    return FirstMismatch({SegmentedRange{&file, from, bytes, &digests}}) == 1;
}
