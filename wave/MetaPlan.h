#pragma once
// Outputs whose metadata stays true: the chunks that say where things are in the samples, or
// hold a checksum of them, read from the inputs, rewritten by the fix-ups (meta/MetaFixups.h),
// and described as pieces of the output plan. An unchanged chunk is a span of its input; a
// changed one is written as literal bytes, and a change of size moves what follows it.
#include <cstdint>
#include <vector>

#include "meta/MetaFixups.h"
#include "platform/File.h"
#include "wave/OutputPlan.h"

// The chunks of an input in file order and where each lies. Bodies are read only for the
// kinds the fix-ups rewrite or look into; the others, and any chunk the file does not hold
// wholly, have an empty body (such a chunk also gets the id "    ", so that nothing rewrites it).
struct InputChunks {
    std::vector<Chunk> chunks;
    std::vector<uint64_t> from, to;  // the file bytes of each chunk, header and pad included
};
// 1 on success.
int ReadInputChunks(const File& file, InputChunks* chunks);

struct FixedPlan {
    OutputPlan plan;
    ReportLines report;      // each fix-up, before → after
    std::vector<Chunk> md5;  // the "MD5 " chunks as they were, for ReportDigest
};

// A part of a split with its chunks fixed: the frames [firstFrame, endFrame) of `source`
// (input 0), which the caller has checked.
FixedPlan DescribeFixedPart(const WaveFacts& source, const InputChunks& chunks,
                            uint64_t firstFrame, uint64_t endFrame);
// DescribeFixedPart with a JUNK chunk before the data chunk that puts the samples at the offset
// within a block of `blockBytes` they have in the source, so that they can be cloned; *aligned
// as DescribeAlignedPart (wave/OutputPlan.h) says.
FixedPlan DescribeAlignedFixedPart(const WaveFacts& source, const InputChunks& chunks,
                                   uint64_t firstFrame, uint64_t endFrame, uint64_t blockBytes,
                                   bool* aligned);
// The join of `inputs` in order with their chunks fixed: the first one's chunks, with the cue
// points and their entries of every input.
FixedPlan DescribeFixedJoin(const std::vector<WaveFacts>& inputs,
                            const std::vector<InputChunks>& chunks);
// The plan of an output of `source`'s chunks as `fixed` has them (rewritten by any fix-up),
// around `samples` of `dataBytes` bytes: spans whose `at` counts from the data's first byte, or
// none for a writer that fills the samples itself. The ds64 (when the output needs one) counts
// frames of source.format.
OutputPlan LayFixedOutput(const WaveFacts& source, const InputChunks& input,
                          const FixedChunks& fixed, const std::vector<OutputSpan>& samples,
                          uint64_t dataBytes);
// Adds the report lines of the MD5 chunks once the output's digest is known (the plan's
// md5Out after writing it).
void ReportDigest(FixedPlan& fixed, const Md5Digest& digest);
