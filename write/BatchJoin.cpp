#include "write/BatchWrite.h"

#include <cstring>
#include <optional>

#include "platform/PathText.h"
#include "write/BatchOutputs.h"
#include "write/InPlaceChange.h"
#include "write/InPlaceExtend.h"
#include "write/InPlaceRewrite.h"
#include "write/MetaPlan.h"
#include "write/OutputPlan.h"
#include "write/WriterInput.h"

namespace {

// The inputs of a join, open; a file named twice is opened once.
struct JoinInputs {
    std::vector<File> files;
    std::vector<InputFacts> facts;
    std::vector<PlanInput> plan;
};

WriteOutcome OpenJoinInputs(const std::vector<std::string>& inputs, bool inPlace,
                            JoinInputs* open) {
    open->files.resize(inputs.size());
    open->facts.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const char* path = inputs[i].c_str();
        size_t same = i;
        for (size_t j = 0; j < i && same == i; ++j) {
            if (SameFile(path, inputs[j].c_str())) same = j;
        }
        if (same != i && inPlace && same == 0) return Outcome(WriteResult::OutputIsInput, path);
        if (same != i) {
            open->facts[i] = open->facts[same];
            open->plan.push_back(PlanInput{&open->files[same], inputs[same].c_str()});
        } else {
            const WriteOutcome opened =
                OpenWriterInput(path, inPlace && i == 0, nullptr, &open->files[i], &open->facts[i]);
            if (!opened.Ok()) return opened;
            open->plan.push_back(PlanInput{&open->files[i], path});
        }
        if (std::memcmp(&open->facts[i].format, &open->facts[0].format, sizeof(WaveFormat)) != 0)
            return Outcome(WriteResult::FormatsDiffer, path);
    }
    return Outcome(WriteResult::Written);
}

uint64_t FramesOf(const std::vector<InputFacts>& facts) {
    uint64_t bytes = 0;
    for (const InputFacts& input : facts) bytes += input.dataSize;
    const uint64_t align = facts.front().format.nBlockAlign;
    return align ? bytes / align : 0;
}

// The first file of an in-place join as it becomes: its header and trailing bytes, the digest
// of all samples for the reread, and the fix-ups.
struct JoinedFirst {
    InPlaceRewrite rewrite;
    uint64_t digest = 0;
    ReportLines patches;
};

// The result with fixed chunks, or NeedsNewFiles when they would move a byte before the samples.
// *fixes is false when the fix-ups change nothing: the join runs as a byte copy. A result that
// needs a ds64 the first file has no room for goes to *beside, to be written whole.
WriteOutcome DescribeFixedFirst(const std::vector<std::string>& inputs, const JoinInputs& open,
                                JoinedFirst* joined, bool* fixes,
                                std::optional<FixedPlan>* beside) {
    std::vector<InputChunks> chunks(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        if (!ReadInputChunks(*open.plan[i].file, &chunks[i]))
            return InputFailure(inputs[i].c_str());
    FixedPlan fixed = DescribeFixedJoin(open.facts, chunks);
    *fixes = !fixed.report.empty() || !fixed.md5.empty();
    if (!*fixes) return Outcome(WriteResult::Written);
    if (fixed.plan.header.shift != 0) {
        beside->emplace(std::move(fixed));
        return Outcome(WriteResult::Written);
    }
    const char* first = inputs[0].c_str();
    Md5Digest md5{};
    if (!DigestSamples(fixed.plan, open.plan, &joined->digest, &md5)) return InputFailure(first);
    const WriteOutcome outcome =
        DescribeRewrite(fixed, open.files[0], open.facts[0], md5, first, &joined->rewrite);
    if (!outcome.Ok()) return outcome;
    ReportDigest(fixed, md5);
    joined->patches = std::move(fixed.report);
    return outcome;
}

// Stages the one output of a join under `run`, written and finished: with its chunks fixed when
// `fixed` is set, else as a byte copy.
WriteOutcome StageJoined(JournaledRun& run, const JoinInputs& open, const BatchOptions& options,
                         std::optional<FixedPlan> fixed, std::vector<StagedOutput>& staged,
                         ReportLines* patches) {
    RecoverFolder(FolderToOpen(staged[0].path));
    WriteOutcome outcome = StartStaging(run, staged);
    if (!outcome.Ok()) return outcome;
    outcome = fixed ? WriteFixed(std::move(*fixed), open.plan, options, &staged[0], patches)
                    : WriteStaged(DescribeJoin(open.facts), open.plan, options.verify,
                                  options.progress, &staged[0]);
    if (outcome.Ok())
        outcome = FinishStaged(open.plan, open.facts[0].format, options.verify, &staged[0]);
    return outcome.Ok() ? PlaceAll(run, staged) : outcome;
}

// A result that needs a ds64 the first file has no room for: written whole beside it (with its
// chunks fixed when `fixed` is set), then put over it by one rename.
BatchOutcome JoinBeside(const std::vector<std::string>& inputs, JoinInputs& open,
                        const BatchOptions& options, std::optional<FixedPlan> fixed) {
    JournaledRun run(JournalPathOf(inputs[0]), ChangeKind::Place);
    std::vector<StagedOutput> staged(1);
    staged[0].path = inputs[0];
    ReportLines patches;
    const WriteOutcome outcome =
        StageJoined(run, open, options, std::move(fixed), staged, &patches);
    if (!outcome.Ok()) return FailedBatch(outcome);
    return BatchOutcome{outcome,
                        {WrittenPartOf(staged[0], 0, FramesOf(open.facts), std::move(patches))}};
}

// The in-place join of any number of files, all or nothing: the first grows by the samples of
// every other one (or is rewritten beside itself when it has no room for a ds64), then the
// result is read back.
BatchOutcome JoinInPlace(const std::vector<std::string>& inputs, JoinInputs& open,
                         const BatchOptions& options) {
    const char* first = inputs[0].c_str();
    JoinedFirst joined;
    bool fixes = false;
    std::optional<FixedPlan> beside;
    if (options.fixMetadata) {
        const WriteOutcome fixed = DescribeFixedFirst(inputs, open, &joined, &fixes, &beside);
        if (!fixed.Ok()) return FailedBatch(fixed);
        if (beside) return JoinBeside(inputs, open, options, std::move(beside));
    }
    if (!fixes) {
        uint64_t bytes = 0;
        for (const InputFacts& input : open.facts) bytes += input.dataSize;
        joined.rewrite.header = PlanOutputHeader(open.facts[0], bytes, false);
        if (joined.rewrite.header.patches.empty())
            return JoinBeside(inputs, open, options, std::nullopt);
        if (options.verify && !HashSamplesOf(open.plan, open.facts, &joined.digest))
            return FailedBatch(InputFailure(first));
    }
    const OutputLayout& layout = joined.rewrite.header.layout;
    const Extension extension{
        .file = &open.files[0],
        .path = first,
        .facts = open.facts[0],
        .followers = std::vector<PlanInput>(open.plan.begin() + 1, open.plan.end()),
        .followerFacts = std::vector<InputFacts>(open.facts.begin() + 1, open.facts.end()),
        .header = joined.rewrite.header,
        .newTrailing = joined.rewrite.NewTrailing()};
    const WriteProgress progress(options.progress, first, layout.Total());
    progress.At(0);
    const WriteOutcome extended = ExtendInPlace(extension, nullptr, progress);
    if (!extended.Ok()) return FailedBatch(extended);
    const WaveFormat format = open.facts[0].format;
    for (File& file : open.files) file.Close();
    WrittenPart part{inputs[0], 0, FramesOf(open.facts), Container::Riff, false,
                     std::move(joined.patches)};
    WaveInfo info;
    if (ReadWaveInfo(first, &info) == WaveReadResult::Read) part.container = info.container;
    if (options.verify) {
        if (!RereadMatches(first, format, layout.dataBytes, part.container, joined.digest))
            return FailedBatch(Outcome(WriteResult::VerifyFailed, first));
        part.verified = true;
    }
    return BatchOutcome{extended, {part}};
}

}  // namespace

BatchOutcome JoinFiles(const char* outputPath, const std::vector<std::string>& inputs,
                       const BatchOptions& options) {
    if (!outputPath || inputs.size() < 2) return FailedBatch(Outcome(WriteResult::BadRequest));
    // In place, the first input is the output.
    if (options.inPlace && !SamePath(outputPath, inputs[0].c_str()))
        return FailedBatch(Outcome(WriteResult::BadRequest, outputPath));
    JoinInputs open;
    WriteOutcome outcome = OpenJoinInputs(inputs, options.inPlace, &open);
    if (!outcome.Ok()) return FailedBatch(outcome);
    if (options.inPlace) return JoinInPlace(inputs, open, options);
    outcome = CheckOutputName(outputPath, inputs, options.replaceExisting);
    if (!outcome.Ok()) return FailedBatch(outcome);
    std::optional<FixedPlan> fixed;
    if (options.fixMetadata) {
        std::vector<InputChunks> chunks(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            if (!ReadInputChunks(*open.plan[i].file, &chunks[i]))
                return FailedBatch(InputFailure(inputs[i].c_str()));
        fixed.emplace(DescribeFixedJoin(open.facts, chunks));
    }
    JournaledRun run(JournalPathOf(outputPath), ChangeKind::Place);
    std::vector<StagedOutput> staged(1);
    staged[0].path = outputPath;
    ReportLines patches;
    outcome = StageJoined(run, open, options, std::move(fixed), staged, &patches);
    if (!outcome.Ok()) return FailedBatch(outcome);
    return BatchOutcome{outcome,
                        {WrittenPartOf(staged[0], 0, FramesOf(open.facts), std::move(patches))}};
}
