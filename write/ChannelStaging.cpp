#include "write/ChannelStaging.h"

#include <cstring>
#include <memory>

#include "write/SampleHash.h"
#include "write/SpanCopy.h"

namespace {

// What an output's sample bytes are seen by: the segment hashes that verify it, the MD5 of its
// MD5 chunks.
class SampleDigests : public ByteObserver {
public:
    SampleDigests(bool verify, bool md5) : verify_(verify), md5_(md5) {}
    void See(const uint8_t* bytes, uint32_t count) override {
        if (verify_) segments_.See(bytes, count);
        if (md5_) md5Stream_.Add(bytes, count);
    }
    std::vector<uint64_t> Segments() const { return segments_.Digests(); }
    Md5Digest Md5() { return md5Stream_.Finish(); }

private:
    bool verify_, md5_;
    SegmentedHash segments_;
    Md5Stream md5Stream_;
};

// Writes the parts of each output the plan holds (header, trailing chunks, pad byte, patches).
WriteOutcome WriteAroundSamples(const std::vector<PlanInput>& inputs,
                                std::vector<ChannelPlan>& plans,
                                std::vector<StagedOutput>& staged) {
    for (size_t i = 0; i < staged.size(); ++i) {
        WriteOutcome outcome = CreateStaged(std::move(plans[i].plan), &staged[i]);
        if (outcome.Ok())
            outcome = WritePlan(staged[i].plan, inputs, staged[i].temp->Handle(),
                                staged[i].path.c_str(), nullptr, nullptr);
        if (!outcome.Ok()) return outcome;
    }
    return Outcome(WriteResult::Written);
}

// Copies the samples of every output in one pass, each seen by its digests, with progress
// through each output's bytes.
WriteOutcome CopySamples(const std::vector<PlanInput>& inputs, const std::vector<InputFacts>& facts,
                         const std::vector<ChannelPlan>& plans, std::vector<StagedOutput>& staged,
                         const std::vector<std::unique_ptr<SampleDigests>>& digests,
                         ProgressTarget* target) {
    std::vector<StridedInput> from;
    for (size_t i = 0; i < inputs.size(); ++i)
        from.push_back({inputs[i].file, inputs[i].path, facts[i].dataOffset,
                        facts[i].format.nBlockAlign});
    std::vector<StridedOutput> to;
    std::vector<WriteProgress> progress;
    for (size_t i = 0; i < staged.size(); ++i) {
        const OutputLayout& layout = staged[i].plan.header.layout;
        to.push_back({&staged[i].temp->Handle(), staged[i].path.c_str(), layout.dataOffset,
                      plans[i].channels, digests[i].get()});
        progress.emplace_back(target, staged[i].path.c_str(), layout.Total());
    }
    const WaveFormat& format = facts.front().format;
    const uint32_t sampleBytes = format.nBlockAlign / format.nChannels;
    const uint64_t frames = facts.front().dataSize / format.nBlockAlign;
    const WriteOutcome copied = CopyChannels(from, to, sampleBytes, frames, [&](uint64_t done) {
        for (size_t i = 0; i < to.size(); ++i)
            progress[i].At(to[i].dataOffset + done * plans[i].format.nBlockAlign);
    });
    if (copied.Ok())
        for (const WriteProgress& output : progress) output.Done();
    return copied;
}

// Syncs and (with `verify`) reads back the outputs, those of one format together.
WriteOutcome FinishAll(const std::vector<PlanInput>& inputs, const std::vector<ChannelPlan>& plans,
                       bool verify, std::vector<StagedOutput>& staged) {
    for (size_t from = 0, to = 0; from < staged.size(); from = to) {
        const WaveFormat& format = plans[from].format;
        while (to < staged.size() &&
               std::memcmp(&plans[to].format, &format, sizeof format) == 0)
            ++to;
        const WriteOutcome outcome =
            FinishStagedBatch(inputs, format, verify, &staged[from], to - from);
        if (!outcome.Ok()) return outcome;
    }
    return Outcome(WriteResult::Written);
}

}  // namespace

WriteOutcome StageChannelOutputs(const std::vector<PlanInput>& inputs,
                                 const std::vector<InputFacts>& facts,
                                 std::vector<ChannelPlan> plans, const ChannelOptions& options,
                                 std::vector<StagedOutput>& staged) {
    WriteOutcome outcome = WriteAroundSamples(inputs, plans, staged);
    if (!outcome.Ok()) return outcome;
    std::vector<std::unique_ptr<SampleDigests>> digests;
    for (const ChannelPlan& plan : plans)
        digests.push_back(std::make_unique<SampleDigests>(options.verify, !plan.md5At.empty()));
    outcome = CopySamples(inputs, facts, plans, staged, digests, options.progress);
    if (!outcome.Ok()) return outcome;
    for (size_t i = 0; i < staged.size(); ++i) {
        const Md5Digest md5 = digests[i]->Md5();
        for (const uint64_t at : plans[i].md5At)
            if (!staged[i].temp->Handle().WriteAt(at, md5.data(), uint32_t(md5.size())))
                return OutputFailure(staged[i].path.c_str());
        staged[i].digests = digests[i]->Segments();
    }
    return FinishAll(inputs, plans, options.verify, staged);
}
