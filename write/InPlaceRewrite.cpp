#include "write/InPlaceRewrite.h"

#include <algorithm>

#include "write/SampleHash.h"

namespace {

// New trailing chunks are held in memory: cue lists and labels, a few kilobytes as a rule.
constexpr uint64_t kMostTrailingBytes = 64u << 20;

// The verification's digest and the MD5 chunk's (when it is wanted), from one read of the
// samples.
class TwoDigests : public ByteObserver {
public:
    explicit TwoDigests(bool withMd5) : withMd5_(withMd5) {}
    void See(const uint8_t* bytes, uint32_t count) override {
        xxh3_.See(bytes, count);
        if (withMd5_) md5_.Add(bytes, count);
    }
    uint64_t Xxh3() const { return xxh3_.Digest(); }
    Md5Digest Md5() { return md5_.Finish(); }

private:
    bool withMd5_;
    SampleHash xxh3_;
    Md5Stream md5_;
};

// Whether every byte before the samples stays where it is in the source.
bool KeepsHeaderPlaces(const OutputPlan& plan, const InputFacts& facts) {
    const OutputHeader& header = plan.header;
    if (header.shift != 0 || header.layout.dataOffset != facts.dataOffset) return false;
    for (const OutputSpan& span : plan.spans) {
        if (!span.samples && span.at < facts.dataOffset && span.from != span.at) return false;
    }
    return true;
}

bool ChangesTrailing(const OutputPlan& plan, const InputFacts& facts) {
    const uint64_t trailingAt = plan.header.layout.TrailingAt();
    if (plan.header.layout.trailingBytes != facts.TrailingBytes()) return true;
    for (const HeaderPatch& patch : plan.header.patches)
        if (patch.at >= trailingAt) return true;
    for (uint64_t at : plan.md5At)
        if (at >= trailingAt) return true;
    return false;
}

void Put(std::vector<uint8_t>& bytes, uint64_t at, const uint8_t* from, size_t count) {
    std::copy(from, from + count, bytes.begin() + at);
}

// The result's bytes [TrailingAt, Total): the source's spans there, then the rewritten chunks
// and MD5 bodies, as the fresh write lays them.
int MaterialiseTrailing(const OutputPlan& plan, const File& source, const Md5Digest& md5,
                        std::vector<uint8_t>* trailing) {
    const uint64_t begin = plan.header.layout.TrailingAt();
    trailing->assign(plan.header.layout.trailingBytes, 0);
    for (const OutputSpan& span : plan.spans) {
        if (span.samples || span.at < begin || span.bytes == 0) continue;
        if (!source.ReadAt(span.from, trailing->data() + (span.at - begin), uint32_t(span.bytes)))
            return 0;
    }
    for (uint64_t at : plan.md5At)
        if (at >= begin) Put(*trailing, at - begin, md5.data(), md5.size());
    for (const HeaderPatch& patch : plan.header.patches)
        if (patch.at >= begin)
            Put(*trailing, patch.at - begin, patch.bytes.data(), patch.bytes.size());
    return 1;
}

}  // namespace

int DigestSamples(const OutputPlan& plan, const std::vector<PlanInput>& inputs, uint64_t* xxh3,
                  Md5Digest* md5) {
    TwoDigests digests(md5 != nullptr);
    for (const OutputSpan& span : plan.spans) {
        if (span.samples && !ScanRange(*inputs[span.input].file, span.from, span.bytes, digests))
            return 0;
    }
    *xxh3 = digests.Xxh3();
    if (md5) *md5 = digests.Md5();
    return 1;
}

WriteOutcome DescribeRewrite(const OutputPlan& plan, const File& source, const InputFacts& facts,
                             const Md5Digest& md5, const char* path, InPlaceRewrite* rewrite) {
    if (!KeepsHeaderPlaces(plan, facts)) return Outcome(WriteResult::NeedsNewFiles, path);
    rewrite->header = plan.header;
    std::vector<HeaderPatch>& patches = rewrite->header.patches;
    patches.clear();
    // The MD5 bodies first, as the fresh write puts them before its patches.
    for (uint64_t at : plan.md5At)
        if (at < facts.dataOffset) patches.push_back({at, {md5.begin(), md5.end()}});
    for (const HeaderPatch& patch : plan.header.patches)
        if (patch.at < facts.dataOffset) patches.push_back(patch);
    rewrite->replacesTrailing = ChangesTrailing(plan, facts);
    if (!rewrite->replacesTrailing) return Outcome(WriteResult::Written);
    if (plan.header.layout.trailingBytes > kMostTrailingBytes)
        return Outcome(WriteResult::NeedsNewFiles, path);
    if (!MaterialiseTrailing(plan, source, md5, &rewrite->trailing)) return InputFailure(path);
    return Outcome(WriteResult::Written);
}
