#pragma once
// XXH3-64 of sample bytes streamed from files, and the first byte where two streams differ.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Progress.h"

// The bytes of one file taken: `bytes` from `offset`.
struct DataSpan {
    std::string path;
    uint64_t offset = 0;
    uint64_t bytes = 0;
};

// XXH3-64 of the spans' bytes one after another, as one stream. Nothing when a span cannot
// be read whole. Counts what it reads on `progress`.
std::optional<uint64_t> HashSpans(const std::vector<DataSpan>& spans, ProgressBar& progress);

// Where two streams of spans first differ, as a byte position in the streams; the shorter
// one's length when one is a prefix of the other; nothing when they are identical. Sets
// *readFailed (and returns nothing) when a span cannot be read whole.
std::optional<uint64_t> FirstDifference(const std::vector<DataSpan>& a,
                                        const std::vector<DataSpan>& b, bool* readFailed);
