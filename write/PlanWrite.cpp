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

int WriteDigest(const OutputPlan& plan, SampleDigest& digest, File& out) {
    const Md5Digest md5 = digest.Finish();
    for (uint64_t at : plan.md5At)
        if (!out.WriteAt(at, md5.data(), uint32_t(md5.size()))) return 0;
    if (plan.md5Out) *plan.md5Out = md5;
    return 1;
}

}  // namespace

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
