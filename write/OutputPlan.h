#pragma once
// An output described as its pieces, and the layout that makes those pieces from a draft. A
// draft is what an output is made of: the bytes of its first input (the header before the
// samples and the chunks after them) with some ranges written otherwise, around spans of sample
// bytes from any input. The options edit the draft (write/Planner.h); LayOut then gives every
// piece its place once: spans of input bytes, literal bytes, and the patches of the header.
// Pure: reads no file. Any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meta/Md5Fixup.h"
#include "write/InputFacts.h"
#include "write/OutputHeader.h"

struct OutputSpan {
    size_t input = 0;     // index into the inputs of the write
    uint64_t from = 0;    // position in that input
    uint64_t at = 0;      // position in the output
    uint64_t bytes = 0;
    bool samples = false;  // sample bytes: hashed for verification, copied in pieces
};

struct OutputPlan {
    OutputHeader header;  // patches: literal bytes first (rewritten chunks, a JUNK), then sizes
    std::vector<OutputSpan> spans;  // in output order
    // Output positions of 16-byte "MD5 " bodies that get the MD5 of the output's sample bytes,
    // written before the patches once the samples are written; the digest also goes to *md5Out
    // when that is set.
    std::vector<uint64_t> md5At;
    Md5Digest* md5Out = nullptr;
    uint64_t Total() const { return header.layout.Total(); }
};

// A range of input 0's bytes that the output holds otherwise: a chunk rewritten (its new bytes
// in its place), taken out (no bytes), or added (from == to).
struct ByteEdit {
    uint64_t from = 0, to = 0;
    std::vector<uint8_t> bytes;
};

struct OutputDraft {
    InputFacts head;                  // input 0: its header and trailing chunks frame the samples
    std::vector<OutputSpan> samples;  // in output order; `at` counted from the first sample byte
    uint64_t dataBytes = 0;
    std::vector<ByteEdit> edits;      // in input order (AddEdit)
    std::vector<uint64_t> md5From;    // input 0 positions of 16-byte bodies to fill with the MD5
};

// A part of a split: input 0's frames [firstFrame, endFrame), which the caller has checked.
OutputDraft DraftPart(const InputFacts& source, uint64_t firstFrame, uint64_t endFrame);
// A join: the samples of every input in order, framed by the first one's chunks.
OutputDraft DraftJoin(const std::vector<InputFacts>& inputs);
// Adds an edit, after those that begin where it begins.
void AddEdit(OutputDraft& draft, ByteEdit edit);
// The bytes of a chunk as a file holds them: id, size, body, and a pad byte when it is odd.
std::vector<uint8_t> ChunkBytes(const char* id, const std::vector<uint8_t>& body);

// The plan of `draft`: its header in the container its sizes need (write/OutputHeader.h), input
// 0's bytes between the edits as spans, the edits' bytes as literal patches, the sample spans
// after the header, and the MD5 bodies where the layout puts them.
OutputPlan LayOut(const OutputDraft& draft);
// Where the samples of `draft` begin in the output LayOut gives it.
uint64_t LaidDataOffset(const OutputDraft& draft);
