#include "write/PlanWrite.h"

#include "meta/Md5Fixup.h"
#include "write/SpanCopy.h"

namespace {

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

// The MD5 of the output's samples: from the stream that saw them copied, or, when some were
// cloned (which no stream sees), from the inputs read again in output order.
WriteOutcome DigestOf(const OutputPlan& plan, const std::vector<PlanInput>& inputs,
                      bool anyCloned, SampleDigest& copied, Md5Digest* md5) {
    if (!anyCloned) {
        *md5 = copied.Finish();
        return Outcome(WriteResult::Written);
    }
    SampleDigest read(nullptr);
    for (const OutputSpan& span : plan.spans)
        if (span.samples && !ScanRange(*inputs[span.input].file, span.from, span.bytes, read))
            return InputFailure(inputs[span.input].path);
    *md5 = read.Finish();
    return Outcome(WriteResult::Written);
}

// The MD5 bodies of the plan, written.
WriteOutcome WriteDigest(const OutputPlan& plan, const std::vector<PlanInput>& inputs,
                         bool anyCloned, SampleDigest& copied, File& out, const char* outputPath) {
    Md5Digest md5{};
    const WriteOutcome digested = DigestOf(plan, inputs, anyCloned, copied, &md5);
    if (!digested.Ok()) return digested;
    for (uint64_t at : plan.md5At)
        if (!out.WriteAt(at, md5.data(), uint32_t(md5.size()))) return OutputFailure(outputPath);
    if (plan.md5Out) *plan.md5Out = md5;
    return digested;
}

}  // namespace

WriteOutcome WritePlan(const OutputPlan& plan, const std::vector<PlanInput>& inputs, File& out,
                       const char* outputPath, ProgressTarget* target,
                       ByteObserver* samplesSeen, std::vector<OutputSpan>* clonedSamples) {
    const WriteProgress progress(target, outputPath, plan.Total());
    progress.At(0);
    SampleDigest digest(samplesSeen);
    if (!plan.md5At.empty()) samplesSeen = &digest;
    bool anyCloned = false;
    for (const OutputSpan& span : plan.spans) {
        const PlanInput& input = inputs[span.input];
        const auto afterPiece = [&](uint64_t p) { progress.At(span.at + p); };
        CloneOutcome cloned;
        const int copied =
            span.samples ? CopySpanInPieces(*input.file, span.from, span.bytes, out, span.at,
                                            afterPiece, samplesSeen, &cloned)
                         : CloneOrCopySpan(*input.file, span.from, out, span.at, span.bytes);
        if (!copied) return CopyFailure(input.path, outputPath);
        anyCloned = anyCloned || cloned.clonedBytes > 0;
        if (clonedSamples && cloned.clonedBytes > 0)
            clonedSamples->push_back(OutputSpan{span.input, span.from + cloned.cloneStart,
                                                span.at + cloned.cloneStart, cloned.clonedBytes,
                                                true});
        progress.At(span.at + span.bytes);
    }
    if (!plan.md5At.empty()) {
        const WriteOutcome digested = WriteDigest(plan, inputs, anyCloned, digest, out, outputPath);
        if (!digested.Ok()) return digested;
    }
    if (!WritePadAndHeader(out, plan.header.layout, plan.header.patches))
        return OutputFailure(outputPath);
    progress.Done();
    return Outcome(WriteResult::Written);
}
