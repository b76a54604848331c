#include "write/BatchWrite.h"

#include <cstring>

#include "platform/PathText.h"
#include "write/BatchOutputs.h"
#include "write/InPlaceChange.h"
#include "write/InPlaceExtend.h"
#include "write/InPlaceRewrite.h"
#include "write/MetaPlan.h"
#include "write/OutputNames.h"
#include "write/Planner.h"
#include "write/WriterInput.h"

namespace {

// One join under way: its request, its inputs open (a file named twice is opened once), and
// their chunks for the fix-ups.
struct Join {
    const char* outputPath;
    const std::vector<std::string>& inputs;
    const BatchOptions& options;
    std::vector<File> files;
    std::vector<InputFacts> facts;
    std::vector<PlanInput> plan;
    std::vector<InputChunks> chunks;
    // In place, the first input takes the output's name when that names another file.
    bool Moves() const { return options.inPlace && !SamePath(outputPath, inputs[0].c_str()); }
    const char* First() const { return inputs[0].c_str(); }
};

// Opens input `i`, or takes the handle of an earlier input that is the same file.
WriteOutcome OpenInput(Join& join, size_t i) {
    const char* path = join.inputs[i].c_str();
    size_t same = i;
    for (size_t j = 0; j < i && same == i; ++j)
        if (SameFile(path, join.inputs[j].c_str())) same = j;
    // The first file grows while the others are read: none of them may be it.
    if (same == 0 && i > 0 && join.options.inPlace)
        return Outcome(WriteResult::OutputIsInput, path);
    if (same != i) {
        join.facts[i] = join.facts[same];
        join.plan.push_back(PlanInput{&join.files[same], join.inputs[same].c_str()});
        return Outcome(WriteResult::Written);
    }
    const bool first = i == 0;
    const FileStamp* expected = first ? join.options.expectedSource : nullptr;
    const WriteOutcome opened = OpenWriterInput(path, first && join.options.inPlace, expected,
                                                &join.files[i], &join.facts[i]);
    if (opened.Ok()) join.plan.push_back(PlanInput{&join.files[i], path});
    return opened;
}

// Opens every input and checks the request: formats alike in all 16 bytes, and the name the
// result takes (write/OutputNames.h) when it is a new one; reads the chunks for the fix-ups.
WriteOutcome OpenJoin(Join& join) {
    join.files.resize(join.inputs.size());
    join.facts.resize(join.inputs.size());
    for (size_t i = 0; i < join.inputs.size(); ++i) {
        const WriteOutcome opened = OpenInput(join, i);
        if (!opened.Ok()) return opened;
        if (std::memcmp(&join.facts[i].format, &join.facts[0].format, sizeof(WaveFormat)) != 0)
            return Outcome(WriteResult::FormatsDiffer, join.inputs[i].c_str());
    }
    if (!join.options.inPlace || join.Moves()) {
        // In place, the first input is the file that takes the name.
        const std::vector<std::string> others(join.inputs.begin() + (join.options.inPlace ? 1 : 0),
                                              join.inputs.end());
        const std::vector<std::string> names{join.outputPath};
        const WriteOutcome named =
            OutcomeOf(CheckOutputNames(names, others, join.options.replaceExisting), names);
        if (!named.Ok()) return named;
    }
    join.chunks.resize(join.options.fixMetadata ? join.inputs.size() : 0);
    for (size_t i = 0; i < join.chunks.size(); ++i)
        if (!ReadInputChunks(*join.plan[i].file, &join.chunks[i]))
            return InputFailure(join.inputs[i].c_str());
    return Outcome(WriteResult::Written);
}

uint64_t FramesOf(const std::vector<InputFacts>& facts) {
    uint64_t bytes = 0;
    for (const InputFacts& input : facts) bytes += input.dataSize;
    const uint64_t align = facts.front().format.nBlockAlign;
    return align ? bytes / align : 0;
}

// The join's plan: described from the inputs, with the fix-ups when they are asked for.
PlannedOutput PlanJoin(const Join& join) {
    PlanEdits edits;
    if (join.options.fixMetadata) {
        edits.chunks = &join.chunks.front();
        edits.fixups = [&](bool wide) { return FixJoinedChunks(join.facts, join.chunks, wide); };
    }
    return PlanOutput(DraftJoin(join.facts), edits);
}

// The one output of a join, staged at the output's name under its run, written, finished and
// placed.
BatchOutcome StageJoined(const Join& join, PlannedOutput planned) {
    const char* path = join.outputPath;
    RecoverFolder(FolderToOpen(path));
    JournaledRun run(JournalPathOf(path), ChangeKind::Place);
    std::vector<StagedOutput> staged(1);
    staged[0].path = path;
    FixupReport patches;
    WriteOutcome outcome = StartStaging(run, staged);
    if (outcome.Ok())
        outcome = WritePlanned(std::move(planned), join.plan, join.options, &staged[0], &patches);
    if (outcome.Ok())
        outcome = FinishStaged(join.plan, join.facts[0].format, join.options.verify, &staged[0]);
    if (outcome.Ok()) outcome = PlaceAll(run, staged);
    if (!outcome.Ok()) return FailedBatch(outcome);
    const uint64_t frames = FramesOf(join.facts);
    return BatchOutcome{outcome, {WrittenPartOf(staged[0], 0, frames, std::move(patches))}};
}

// In place, a result that needs a ds64 the first file has no room for: written whole under the
// output's name, over the first file when that is its name; else the first file's name goes once
// the result is on disk under the new one.
BatchOutcome JoinBeside(Join& join, PlannedOutput planned) {
    BatchOutcome done = StageJoined(join, std::move(planned));
    if (!done.outcome.Ok() || !join.Moves()) return done;
    join.files[0].Close();
    if (!DeletePath(join.First()) || !SyncParentFolder(join.First()))
        return FailedBatch(InputFailure(join.First()));
    return done;
}

// The first file of an in-place join as it becomes: its header and trailing bytes, the digest
// of all samples for the reread, and the fix-ups' report.
struct JoinedFirst {
    InPlaceRewrite rewrite;
    uint64_t digest = 0;
    FixupReport patches;
};

// NeedsNewFiles when the fix-ups would move a byte before the samples.
WriteOutcome PlanJoinedFirst(const Join& join, PlannedOutput planned, JoinedFirst* joined) {
    const bool md5Wanted = !planned.plan.md5At.empty();
    Md5Digest md5{};
    if ((join.options.verify || md5Wanted) &&
        !DigestSamples(planned.plan, join.plan, &joined->digest, md5Wanted ? &md5 : nullptr))
        return InputFailure(join.First());
    const WriteOutcome outcome = DescribeRewrite(planned.plan, join.files[0], join.facts[0], md5,
                                                 join.First(), &joined->rewrite);
    if (!outcome.Ok()) return outcome;
    ReportDigest(planned, md5);
    joined->patches = std::move(planned.report);
    return outcome;
}

// Once the first file has grown: read back under the name it now has.
BatchOutcome ReadBackJoined(Join& join, const JoinedFirst& joined, WriteOutcome extended) {
    for (File& file : join.files) file.Close();
    const char* path = join.outputPath;
    WrittenPart part{path, 0, FramesOf(join.facts), Container::Riff, false, joined.patches};
    WaveInfo info;
    if (ReadWaveInfo(path, &info) == WaveReadResult::Read) part.container = info.container;
    if (join.options.verify) {
        if (!RereadMatches(path, join.facts[0].format, joined.rewrite.header.layout.dataBytes,
                           part.container, joined.digest))
            return FailedBatch(Outcome(WriteResult::VerifyFailed, path));
        part.verified = true;
    }
    return BatchOutcome{extended, {part}};
}

// The in-place join of any number of files, all or nothing: the first grows by the samples of
// every other one (or is rewritten beside itself when it has no room for a ds64), then the
// result is read back.
BatchOutcome JoinInPlace(Join& join) {
    PlannedOutput planned = PlanJoin(join);
    if (planned.plan.header.shift != 0) return JoinBeside(join, std::move(planned));
    JoinedFirst joined;
    const WriteOutcome described = PlanJoinedFirst(join, std::move(planned), &joined);
    if (!described.Ok()) return FailedBatch(described);
    const OutputLayout& layout = joined.rewrite.header.layout;
    const Extension extension{
        .file = &join.files[0],
        .path = join.First(),
        .facts = join.facts[0],
        .followers = std::vector<PlanInput>(join.plan.begin() + 1, join.plan.end()),
        .followerFacts = std::vector<InputFacts>(join.facts.begin() + 1, join.facts.end()),
        .header = joined.rewrite.header,
        .newTrailing = joined.rewrite.NewTrailing()};
    const WriteProgress progress(join.options.progress, join.outputPath, layout.Total());
    progress.At(0);
    const WriteOutcome extended =
        ExtendInPlace(extension, join.Moves() ? join.outputPath : nullptr, progress);
    if (!extended.Ok()) return FailedBatch(extended);
    return ReadBackJoined(join, joined, extended);
}

}  // namespace

BatchOutcome JoinFiles(const char* outputPath, const std::vector<std::string>& inputs,
                       const BatchOptions& options) {
    if (!outputPath || inputs.size() < 2) return FailedBatch(Outcome(WriteResult::BadRequest));
    Join join{outputPath, inputs, options, {}, {}, {}, {}};
    const WriteOutcome opened = OpenJoin(join);
    if (!opened.Ok()) return FailedBatch(opened);
    return options.inPlace ? JoinInPlace(join) : StageJoined(join, PlanJoin(join));
}
