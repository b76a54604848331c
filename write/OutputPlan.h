#pragma once
// An output described as its pieces: spans of bytes taken from the inputs (the header bytes, the
// samples, the trailing chunks), then the header's patches and the pad byte. Options that change
// an output (rewritten chunks, alignment, clones) change this description, not the loop that
// writes it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meta/Md5Fixup.h"
#include "platform/File.h"
#include "platform/Progress.h"
#include "write/OutputHeader.h"

struct OutputSpan {
    size_t input = 0;     // index into the inputs of the write
    uint64_t from = 0;    // position in that input
    uint64_t at = 0;      // position in the output
    uint64_t bytes = 0;
    bool samples = false;  // sample bytes: hashed for verification, copied in pieces
};

struct OutputPlan {
    OutputHeader header;
    std::vector<OutputSpan> spans;  // in output order
    // Output positions of 16-byte "MD5 " bodies that get the MD5 of the output's sample bytes,
    // computed as they are copied and written before the patches; the digest also goes to
    // *md5Out when that is set.
    std::vector<uint64_t> md5At;
    Md5Digest* md5Out = nullptr;
    uint64_t Total() const { return header.layout.Total(); }
};

// A part of `source` (input 0): its header, `bytes` sample bytes from sample byte `start`, its
// trailing chunks.
OutputPlan DescribePart(const InputFacts& source, uint64_t start, uint64_t bytes);
// DescribePart with a JUNK chunk before the data chunk, sized so that the samples begin at the
// same offset within a block of `blockBytes` as they do in the source, so that they can be
// cloned. With *aligned false, the part as DescribePart gives it: the samples cannot be moved
// there (an odd distance, which no whole chunk spans, or no block size). *aligned is true
// without a JUNK chunk when they are there already.
OutputPlan DescribeAlignedPart(const InputFacts& source, uint64_t start, uint64_t bytes,
                               uint64_t blockBytes, bool* aligned);
// The bytes of a JUNK chunk (header included, at least 8) that move samples written at `dataAt`
// to the offset within a block of `blockBytes` that `sourceAt` has; 0 when none is needed or
// none can do it (an odd distance: chunks take even numbers of bytes).
uint64_t JunkBytesFor(uint64_t sourceAt, uint64_t dataAt, uint64_t blockBytes);
// The join of `inputs` in order: the first one's header and trailing chunks around all samples.
OutputPlan DescribeJoin(const std::vector<InputFacts>& inputs);

struct PlanInput {
    const File* file;
    const char* path;
};
// Writes `plan` into the empty file `out`: the spans in order, then the pad byte and the patches.
// Whole blocks at the same offset within a block in input and output are cloned where the
// filesystem can, the rest copied. Progress goes through the output's bytes; `samplesSeen` (may
// be null) sees the sample bytes copied from the inputs, and `clonedSamples` (may be null) gets
// the pieces of sample spans that were cloned instead, in output order.
WriteOutcome WritePlan(const OutputPlan& plan, const std::vector<PlanInput>& inputs, File& out,
                       const char* outputPath, ProgressTarget* progress,
                       ByteObserver* samplesSeen,
                       std::vector<OutputSpan>* clonedSamples = nullptr);
