#include "write/OutputPlan.h"

#include "write/SpanCopy.h"

namespace {

// The source's header bytes, past an inserted ds64 when there is one.
void AddHeaderSpans(const InputFacts& source, const OutputHeader& header, OutputPlan* plan) {
    if (header.shift == 0) {
        plan->spans.push_back(OutputSpan{0, 0, 0, source.dataOffset, false});
        return;
    }
    plan->spans.push_back(OutputSpan{0, 0, 0, 12, false});
    plan->spans.push_back(OutputSpan{0, 12, 12 + header.shift, source.dataOffset - 12, false});
}

void AddTrailingSpan(const InputFacts& source, OutputPlan* plan) {
    const OutputLayout& layout = plan->header.layout;
    plan->spans.push_back(
        OutputSpan{0, source.trailingFrom, layout.TrailingAt(), layout.trailingBytes, false});
}

// Shows the sample bytes to an MD5 and to the caller's observer.
class SampleDigest : public ByteObserver {
public:
    explicit SampleDigest(ByteObserver* next) : next_(next) {}
    void See(const uint8_t* bytes, uint32_t count) override {
        md5_.Add(bytes, count);
        if (next_) next_->See(bytes, count);
    }
    Md5Digest Finish() { return md5_.Finish(); }

private:
    Md5Stream md5_;
    ByteObserver* next_;
};

int WriteDigest(const OutputPlan& plan, SampleDigest& digest, File& out) {
    const Md5Digest md5 = digest.Finish();
    for (uint64_t at : plan.md5At)
        if (!out.WriteAt(at, md5.data(), uint32_t(md5.size()))) return 0;
    if (plan.md5Out) *plan.md5Out = md5;
    return 1;
}

// The source's header bytes up to its data chunk's header, the JUNK chunk of `junkBytes` (a
// patch: its bytes are no input's), then the data chunk's header where the samples need it.
void AddHeaderSpansAroundJunk(const InputFacts& source, uint64_t junkBytes, OutputPlan* plan) {
    const OutputHeader& header = plan->header;
    const uint64_t dataHeaderAt = source.dataOffset - 8;
    const uint64_t outDataHeaderAt = header.layout.dataOffset - 8;
    if (header.shift == 0) {
        plan->spans.push_back(OutputSpan{0, 0, 0, dataHeaderAt, false});
    } else {
        plan->spans.push_back(OutputSpan{0, 0, 0, 12, false});
        plan->spans.push_back(OutputSpan{0, 12, 12 + header.shift, dataHeaderAt - 12, false});
    }
    HeaderPatch junk{outDataHeaderAt - junkBytes, {'J', 'U', 'N', 'K'}};
    const uint64_t body = junkBytes - 8;
    for (int i = 0; i < 4; ++i) junk.bytes.push_back(uint8_t(body >> (8 * i)));
    junk.bytes.resize(junkBytes, 0);
    plan->header.patches.push_back(std::move(junk));
    plan->spans.push_back(OutputSpan{0, dataHeaderAt, outDataHeaderAt, 8, false});
}

// The part with `junkBytes` more header bytes before its data chunk: the source as if its data
// chunk lay that much further on gives the sizes.
OutputPlan DescribePartWithJunk(const InputFacts& source, uint64_t start, uint64_t bytes,
                                uint64_t junkBytes) {
    InputFacts moved = source;
    moved.dataOffset += junkBytes;
    moved.trailingFrom += junkBytes;
    moved.fileSize += junkBytes;
    OutputPlan plan;
    plan.header = PlanOutputHeader(moved, bytes);
    AddHeaderSpansAroundJunk(source, junkBytes, &plan);
    plan.spans.push_back(
        OutputSpan{0, source.dataOffset + start, plan.header.layout.dataOffset, bytes, true});
    AddTrailingSpan(source, &plan);
    return plan;
}

}  // namespace

uint64_t JunkBytesFor(uint64_t sourceAt, uint64_t dataAt, uint64_t blockBytes) {
    const uint64_t gap = (sourceAt % blockBytes + blockBytes - dataAt % blockBytes) % blockBytes;
    if (gap % 2 == 1) return 0;
    return gap > 0 && gap < 8 ? gap + blockBytes : gap;
}

OutputPlan DescribePart(const InputFacts& source, uint64_t start, uint64_t bytes) {
    OutputPlan plan;
    plan.header = PlanOutputHeader(source, bytes);
    AddHeaderSpans(source, plan.header, &plan);
    plan.spans.push_back(
        OutputSpan{0, source.dataOffset + start, plan.header.layout.dataOffset, bytes, true});
    AddTrailingSpan(source, &plan);
    return plan;
}

OutputPlan DescribeAlignedPart(const InputFacts& source, uint64_t start, uint64_t bytes,
                               uint64_t blockBytes, bool* aligned) {
    OutputPlan plan = DescribePart(source, start, bytes);
    const uint64_t sourceAt = source.dataOffset + start;
    *aligned =
        blockBytes > 0 && sourceAt % blockBytes == plan.header.layout.dataOffset % blockBytes;
    if (blockBytes == 0 || *aligned) return plan;
    // A JUNK chunk can make the output need 64-bit sizes and so a ds64 that moves the samples
    // again; the second round starts from there.
    uint64_t dataAt = plan.header.layout.dataOffset;
    for (int round = 0; round < 2; ++round) {
        const uint64_t junk = JunkBytesFor(sourceAt, dataAt, blockBytes);
        if (junk == 0) return plan;
        OutputPlan moved = DescribePartWithJunk(source, start, bytes, junk);
        if (moved.header.layout.dataOffset % blockBytes == sourceAt % blockBytes) {
            *aligned = true;
            return moved;
        }
        dataAt = moved.header.layout.dataOffset - junk;
    }
    return plan;
}

OutputPlan DescribeJoin(const std::vector<InputFacts>& inputs) {
    OutputPlan plan;
    uint64_t samples = 0;
    for (const InputFacts& input : inputs) samples += input.dataSize;
    plan.header = PlanOutputHeader(inputs.front(), samples);
    AddHeaderSpans(inputs.front(), plan.header, &plan);
    uint64_t at = plan.header.layout.dataOffset;
    for (size_t i = 0; i < inputs.size(); ++i) {
        plan.spans.push_back(OutputSpan{i, inputs[i].dataOffset, at, inputs[i].dataSize, true});
        at += inputs[i].dataSize;
    }
    AddTrailingSpan(inputs.front(), &plan);
    return plan;
}

WriteOutcome WritePlan(const OutputPlan& plan, const std::vector<PlanInput>& inputs, File& out,
                       const char* outputPath, ProgressTarget* target,
                       ByteObserver* samplesSeen, std::vector<OutputSpan>* clonedSamples) {
    const WriteProgress progress(target, outputPath, plan.Total());
    progress.At(0);
    SampleDigest digest(samplesSeen);
    if (!plan.md5At.empty()) samplesSeen = &digest;
    for (const OutputSpan& span : plan.spans) {
        const PlanInput& input = inputs[span.input];
        const auto afterPiece = [&](uint64_t p) { progress.At(span.at + p); };
        CloneOutcome cloned;
        const int copied =
            span.samples ? CopySpanInPieces(*input.file, span.from, span.bytes, out, span.at,
                                            afterPiece, samplesSeen, &cloned)
                         : CloneOrCopySpan(*input.file, span.from, out, span.at, span.bytes);
        if (!copied) return CopyFailure(input.path, outputPath);
        if (clonedSamples && cloned.clonedBytes > 0)
            clonedSamples->push_back(OutputSpan{span.input, span.from + cloned.cloneStart,
                                                span.at + cloned.cloneStart, cloned.clonedBytes,
                                                true});
        progress.At(span.at + span.bytes);
    }
    if (!plan.md5At.empty() && !WriteDigest(plan, digest, out)) return OutputFailure(outputPath);
    if (!WritePadAndHeader(out, plan.header.layout, plan.header.patches))
        return OutputFailure(outputPath);
    progress.Done();
    return Outcome(WriteResult::Written);
}
