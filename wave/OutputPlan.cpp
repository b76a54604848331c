#include "wave/OutputPlan.h"

namespace {

// The source's header bytes, past an inserted ds64 when there is one.
void AddHeaderSpans(const WaveFacts& source, const OutputHeader& header, OutputPlan* plan) {
    if (header.shift == 0) {
        plan->spans.push_back(OutputSpan{0, 0, 0, source.dataOffset, false});
        return;
    }
    plan->spans.push_back(OutputSpan{0, 0, 0, 12, false});
    plan->spans.push_back(OutputSpan{0, 12, 12 + header.shift, source.dataOffset - 12, false});
}

void AddTrailingSpan(const WaveFacts& source, OutputPlan* plan) {
    const OutputLayout& layout = plan->header.layout;
    plan->spans.push_back(
        OutputSpan{0, source.trailingFrom, layout.TrailingAt(), layout.trailingBytes, false});
}

}  // namespace

OutputPlan DescribePart(const WaveFacts& source, uint64_t start, uint64_t bytes) {
    OutputPlan plan;
    plan.header = PlanOutputHeader(source, bytes);
    AddHeaderSpans(source, plan.header, &plan);
    plan.spans.push_back(
        OutputSpan{0, source.dataOffset + start, plan.header.layout.dataOffset, bytes, true});
    AddTrailingSpan(source, &plan);
    return plan;
}

OutputPlan DescribeJoin(const std::vector<WaveFacts>& inputs) {
    OutputPlan plan;
    uint64_t samples = 0;
    for (const WaveFacts& input : inputs) samples += input.dataSize;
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
                       const char* outputPath, ProgressTarget* target, ByteObserver* samplesSeen) {
    const WriteProgress progress(target, outputPath, plan.Total());
    progress.At(0);
    out.ReserveSpace(0, plan.Total());
    for (const OutputSpan& span : plan.spans) {
        const PlanInput& input = inputs[span.input];
        const auto afterPiece = [&](uint64_t p) { progress.At(span.at + p); };
        const int copied = span.samples
                               ? CopySpanInPieces(*input.file, span.from, span.bytes, out, span.at,
                                                  afterPiece, samplesSeen)
                               : CopyRange(*input.file, span.from, out, span.at, span.bytes);
        if (!copied) return CopyFailure(input.path, outputPath);
        progress.At(span.at + span.bytes);
    }
    if (!WritePadAndHeader(out, plan.header.layout, plan.header.patches))
        return OutputFailure(outputPath);
    progress.Done();
    return Outcome(WriteResult::Written);
}
