#pragma once
// What an in-place split or join writes when the fix-ups rewrote chunks of its result. In place,
// every byte before the samples keeps its place: a chunk there may be rewritten at its size
// (bext TimeReference, fact, an MD5 body), and only the chunks after the samples may change
// size, written whole as new trailing bytes. Anything else needs new files.
#include <cstdint>
#include <vector>

#include "meta/Md5Fixup.h"
#include "platform/File.h"
#include "write/OutputPlan.h"
#include "write/PlanWrite.h"

struct InPlaceRewrite {
    OutputHeader header;  // the result's layout; patches of the bytes before its samples only
    bool replacesTrailing = false;
    std::vector<uint8_t> trailing;  // the result's trailing bytes, when they change
    const std::vector<uint8_t>* NewTrailing() const {
        return replacesTrailing ? &trailing : nullptr;
    }
};

// XXH3-64 and, when `md5` is not null, MD5 of the sample spans of `plan`, in output order, read
// from `inputs` in one pass. 1 on success.
int DigestSamples(const OutputPlan& plan, const std::vector<PlanInput>& inputs, uint64_t* xxh3,
                  Md5Digest* md5);

// Turns `plan`, the result of an in-place change of `source` (input 0 of the plan, with
// `facts`), into what the change writes, with `md5` the digest of the result's samples.
// NeedsNewFiles (about `path`) when a byte before the samples would move or the new trailing
// bytes pass what is held in memory; InputFailure when the source cannot be read.
WriteOutcome DescribeRewrite(const OutputPlan& plan, const File& source, const InputFacts& facts,
                             const Md5Digest& md5, const char* path, InPlaceRewrite* rewrite);
