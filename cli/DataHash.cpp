#include "cli/DataHash.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "cli/DataStream.h"
#include "write/SampleHash.h"

namespace {

// The spans as one stream, read in blocks.
class SpanReader {
public:
    explicit SpanReader(const std::vector<DataSpan>& spans) : spans_(spans) {}

    // The next block, empty at the end; false when a span cannot be read whole.
    bool Next(std::vector<uint8_t>* block) {
        for (;;) {
            if (!stream_) {
                if (next_ == spans_.size()) {
                    block->clear();
                    return true;
                }
                const DataSpan& span = spans_[next_++];
                stream_ = std::make_unique<DataStream>(span.path, span.offset, span.bytes);
            }
            if (!stream_->Next(block)) return false;
            if (!block->empty()) return true;
            stream_.reset();
        }
    }

private:
    const std::vector<DataSpan>& spans_;
    size_t next_ = 0;
    std::unique_ptr<DataStream> stream_;
};

}  // namespace

std::optional<uint64_t> HashSpans(const std::vector<DataSpan>& spans, ProgressBar& progress) {
    SampleHash hash;
    SpanReader reader(spans);
    std::vector<uint8_t> block;
    do {
        if (!reader.Next(&block)) return std::nullopt;
        hash.See(block.data(), uint32_t(block.size()));
        progress.Advance(block.size());
    } while (!block.empty());
    return hash.Digest();
}

std::optional<uint64_t> FirstDifference(const std::vector<DataSpan>& a,
                                        const std::vector<DataSpan>& b, bool* readFailed) {
    *readFailed = false;
    SpanReader readerA(a), readerB(b);
    std::vector<uint8_t> blockA, blockB;
    size_t atA = 0, atB = 0;  // bytes of each block already compared
    uint64_t position = 0;
    for (;;) {
        if (atA == blockA.size()) {
            atA = 0;
            if (!readerA.Next(&blockA)) break;
        }
        if (atB == blockB.size()) {
            atB = 0;
            if (!readerB.Next(&blockB)) break;
        }
        if (blockA.empty() || blockB.empty())
            return blockA.empty() && blockB.empty() ? std::nullopt
                                                    : std::optional<uint64_t>(position);
        const size_t count = std::min(blockA.size() - atA, blockB.size() - atB);
        const auto mismatch = std::mismatch(blockA.begin() + atA, blockA.begin() + atA + count,
                                            blockB.begin() + atB);
        const size_t same = size_t(mismatch.first - (blockA.begin() + atA));
        if (same < count) return position + same;
        position += count;
        atA += count;
        atB += count;
    }
    *readFailed = true;
    return std::nullopt;
}
