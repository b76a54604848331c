#include "write/OutputPlan.h"

#include <algorithm>

namespace {

bool InRegion(const ByteEdit& edit, uint64_t begin, uint64_t end, bool lastRegion) {
    return edit.from >= begin && (edit.from < end || (lastRegion && edit.from == end));
}

// The bytes input 0's [begin, end) takes in the output once the edits there are made.
uint64_t RegionBytes(uint64_t begin, uint64_t end, bool lastRegion,
                     const std::vector<ByteEdit>& edits) {
    uint64_t bytes = end - begin;
    for (const ByteEdit& edit : edits)
        if (InRegion(edit, begin, end, lastRegion))
            bytes = bytes + edit.bytes.size() - (edit.to - edit.from);
    return bytes;
}

// Lays input 0's bytes [begin, end) out from output position `at`: spans between the edits,
// literal bytes for them. The last region (the trailing chunks) also takes the edits at its end:
// chunks added after the last one.
void LayRegion(uint64_t begin, uint64_t end, bool lastRegion, const std::vector<ByteEdit>& edits,
               uint64_t at, OutputPlan* plan, std::vector<HeaderPatch>* literals) {
    uint64_t from = begin;
    for (const ByteEdit& edit : edits) {
        if (!InRegion(edit, begin, end, lastRegion)) continue;
        if (edit.from > from) plan->spans.push_back({0, from, at, edit.from - from, false});
        at += edit.from - from;
        if (!edit.bytes.empty()) literals->push_back({at, edit.bytes});
        at += edit.bytes.size();
        from = edit.to;
    }
    if (end > from) plan->spans.push_back({0, from, at, end - from, false});
}

// Where input 0's byte `from` lands in the output, through the plan's spans.
uint64_t OutputPlace(const OutputPlan& plan, uint64_t from) {
    for (const OutputSpan& span : plan.spans)
        if (span.input == 0 && !span.samples && from >= span.from && from < span.from + span.bytes)
            return span.at + (from - span.from);
    return 0;
}

// The header of the output: input 0 as if it held the edited header and trailing chunks gives
// its sizes and container.
OutputHeader HeaderOf(const OutputDraft& draft) {
    const InputFacts& source = draft.head;
    InputFacts laid = source;
    laid.dataOffset = RegionBytes(0, source.dataOffset, false, draft.edits);
    laid.trailingFrom = 0;
    laid.fileSize = RegionBytes(source.trailingFrom, source.fileSize, true, draft.edits);
    return PlanOutputHeader(laid, draft.dataBytes);
}

}  // namespace

OutputDraft DraftPart(const InputFacts& source, uint64_t firstFrame, uint64_t endFrame) {
    const uint64_t align = source.format.nBlockAlign;
    const uint64_t bytes = (endFrame - firstFrame) * align;
    return OutputDraft{source, {{0, source.dataOffset + firstFrame * align, 0, bytes, true}},
                       bytes, {}, {}};
}

OutputDraft DraftJoin(const std::vector<InputFacts>& inputs) {
    OutputDraft draft{inputs.front(), {}, 0, {}, {}};
    for (size_t i = 0; i < inputs.size(); ++i) {
        draft.samples.push_back(
            {i, inputs[i].dataOffset, draft.dataBytes, inputs[i].dataSize, true});
        draft.dataBytes += inputs[i].dataSize;
    }
    return draft;
}

void AddEdit(OutputDraft& draft, ByteEdit edit) {
    const auto after = std::upper_bound(
        draft.edits.begin(), draft.edits.end(), edit.from,
        [](uint64_t from, const ByteEdit& other) { return from < other.from; });
    draft.edits.insert(after, std::move(edit));
}

std::vector<uint8_t> ChunkBytes(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes(id, id + 4);
    const uint32_t size = uint32_t(body.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(size >> (8 * i)));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (size & 1) bytes.push_back(0);
    return bytes;
}

OutputPlan LayOut(const OutputDraft& draft) {
    const InputFacts& source = draft.head;
    OutputPlan plan;
    plan.header = HeaderOf(draft);
    const OutputLayout& layout = plan.header.layout;
    std::vector<HeaderPatch> literals;
    // An inserted ds64 goes between "WAVE" and the first chunk.
    if (plan.header.shift == 0) {
        LayRegion(0, source.dataOffset, false, draft.edits, 0, &plan, &literals);
    } else {
        LayRegion(0, 12, false, draft.edits, 0, &plan, &literals);
        LayRegion(12, source.dataOffset, false, draft.edits, 12 + plan.header.shift, &plan,
                  &literals);
    }
    for (OutputSpan span : draft.samples) {
        span.at += layout.dataOffset;
        plan.spans.push_back(span);
    }
    LayRegion(source.trailingFrom, source.fileSize, true, draft.edits, layout.TrailingAt(), &plan,
              &literals);
    // Literal chunks first: the size patches come after them.
    plan.header.patches.insert(plan.header.patches.begin(), literals.begin(), literals.end());
    for (uint64_t from : draft.md5From) plan.md5At.push_back(OutputPlace(plan, from));
    return plan;
}

uint64_t LaidDataOffset(const OutputDraft& draft) { return HeaderOf(draft).layout.dataOffset; }
