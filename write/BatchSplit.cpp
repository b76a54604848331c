#include "write/BatchWrite.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/Clone.h"
#include "platform/PathText.h"
#include "write/BatchOutputs.h"
#include "write/InPlaceChange.h"
#include "write/InPlaceCut.h"
#include "write/InPlaceRewrite.h"
#include "write/OutputNames.h"
#include "write/Planner.h"
#include "write/WriterInput.h"

namespace {

// How many written parts may wait for their sync (each holds a file open).
constexpr size_t kPartsPerSync = 256;

// One split under way: its request, its source open, and what is known of the source.
struct Split {
    const char* sourcePath;
    const std::vector<PartSpec>& parts;
    const BatchOptions& options;
    File source;
    InputFacts facts;
    InputChunks chunks;  // read only for the fix-ups
    // The first part written as a new file: in place, part 1 stays in the source.
    size_t FirstNew() const { return options.inPlace ? 1 : 0; }
    std::vector<PlanInput> Inputs() const { return {{&source, sourcePath}}; }
};

// Frames out of order or past the end; in place, a first part that does not start the source.
WriteOutcome CheckPartFrames(const Split& split, uint64_t frames) {
    const std::vector<PartSpec>& parts = split.parts;
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        const bool ordered = part.firstFrame <= part.endFrame && part.endFrame <= frames &&
                             (i == 0 || part.firstFrame >= parts[i - 1].endFrame);
        if (part.path.empty() || !ordered)
            return Outcome(WriteResult::BadRequest, part.path.c_str());
    }
    if (split.options.inPlace && parts[0].firstFrame != 0)
        return Outcome(WriteResult::BadRequest, parts[0].path.c_str());
    return Outcome(WriteResult::Written);
}

// The names the split gives: the first part's in place, when it is not the source's, then the
// new parts'.
WriteOutcome CheckSplitNames(const Split& split) {
    std::vector<std::string> names;
    if (split.options.inPlace && !SamePath(split.parts[0].path.c_str(), split.sourcePath))
        names.push_back(split.parts[0].path);
    for (size_t i = split.FirstNew(); i < split.parts.size(); ++i)
        names.push_back(split.parts[i].path);
    const NameCheck check =
        CheckOutputNames(names, {split.sourcePath}, split.options.replaceExisting);
    return OutcomeOf(check, names);
}

// Opens the source (for writing when the split changes it) and checks the request against it,
// as the split and its preview both do; reads the chunks for the fix-ups.
WriteOutcome OpenSplit(Split& split, bool writable) {
    const BatchOptions& options = split.options;
    if (!split.sourcePath || (options.inPlace && (split.parts.empty() || options.removeSource)))
        return Outcome(WriteResult::BadRequest);
    WriteOutcome outcome = OpenWriterInput(split.sourcePath, writable, options.expectedSource,
                                           &split.source, &split.facts);
    if (!outcome.Ok()) return outcome;
    const uint64_t align = split.facts.format.nBlockAlign;
    if (align == 0) return Outcome(WriteResult::NotWave, split.sourcePath);
    outcome = CheckPartFrames(split, split.facts.dataSize / align);
    if (outcome.Ok()) outcome = CheckSplitNames(split);
    if (outcome.Ok() && options.fixMetadata && !ReadInputChunks(split.source, &split.chunks))
        outcome = InputFailure(split.sourcePath);
    return outcome;
}

bool SameChunks(const std::vector<Chunk>& a, const std::vector<Chunk>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Chunk& x, const Chunk& y) {
        return std::memcmp(x.id, y.id, 4) == 0 && x.body == y.body;
    });
}

// Whether the fix-ups change a part, so that its chunks are rewritten: they change one of its
// chunks, or it has a checksum of the samples to fill.
bool FixupsChange(const Split& split, const PartSpec& part) {
    if (!split.options.fixMetadata) return false;
    const std::vector<Chunk>& chunks = split.chunks.chunks;
    const FixedChunks fixed = FixSplitPart(
        chunks, {part.firstFrame, part.endFrame, split.facts.container != Container::Riff});
    return !fixed.md5Chunks.empty() || !SameChunks(chunks, fixed.chunks);
}

// A part's plan: described from the source, then edited by the options that apply to it: the
// fix-ups where they change it, and for a new file the alignment of its samples with the
// blocks of its folder's filesystem.
PlannedOutput PlanPart(const Split& split, const PartSpec& part, bool newFile) {
    PlanEdits edits;
    if (FixupsChange(split, part)) {
        edits.chunks = &split.chunks;
        edits.fixups = [&](bool wide) {
            return FixSplitPart(split.chunks.chunks, {part.firstFrame, part.endFrame, wide});
        };
    }
    if (newFile && split.options.align)
        edits.alignBlock = CloneBlockBytesAt(FolderToOpen(part.path).c_str());
    return PlanOutput(DraftPart(split.facts, part.firstFrame, part.endFrame), edits);
}

// What the source becomes in an in-place split: part 1's header and trailing bytes, and its
// fix-ups.
struct KeptPart {
    InPlaceRewrite rewrite;
    FixupReport patches;
};

// Part 1 of an in-place split, with its samples read (`readSamples`) for an MD5 chunk, or, for
// a preview, not (its report then lacks the new MD5). Its samples stay where they are, so the
// reread after the cut needs no digest of them. NeedsNewFiles when its fix-ups would move a
// byte before the samples.
WriteOutcome PlanKeptPart(const Split& split, bool readSamples, KeptPart* kept) {
    PlannedOutput planned = PlanPart(split, split.parts[0], false);
    const bool md5Wanted = !planned.plan.md5At.empty();
    Md5Digest md5{};
    uint64_t xxh3 = 0;
    if (readSamples && md5Wanted && !DigestSamples(planned.plan, split.Inputs(), &xxh3, &md5))
        return InputFailure(split.sourcePath);
    const WriteOutcome outcome = DescribeRewrite(planned.plan, split.source, split.facts, md5,
                                                 split.sourcePath, &kept->rewrite);
    if (!outcome.Ok()) return outcome;
    if (readSamples) ReportDigest(planned, md5);
    kept->patches = std::move(planned.report);
    return outcome;
}

// The parts as written, for the outcome: the new ones from `staged`, in request order.
BatchOutcome Written(const Split& split, std::vector<StagedOutput>& staged,
                     std::vector<FixupReport>& patches, std::vector<bool>& aligned) {
    BatchOutcome done{Outcome(WriteResult::Written), {}};
    for (size_t i = 0; i < staged.size(); ++i) {
        const PartSpec& part = split.parts[split.FirstNew() + i];
        done.parts.push_back(
            WrittenPartOf(staged[i], part.firstFrame, part.endFrame, std::move(patches[i])));
        done.parts.back().aligned = aligned[i];
    }
    return done;
}

// The in-place split, after every other part is staged and verified: the source is cut under
// the journal and all take their names; part 1 is read back under its own, as far as the cut
// wrote it.
BatchOutcome CutAndPlace(Split& split, KeptPart& kept, InPlaceCut& cut,
                         std::vector<StagedOutput>& staged, BatchOutcome written) {
    std::vector<TempOutput*> temps;
    for (StagedOutput& output : staged) temps.push_back(output.temp.get());
    const WriteOutcome done = cut.Finish(temps);
    if (!done.Ok()) return FailedBatch(done);
    split.source.Close();
    const std::string& path = split.parts[0].path;
    // Part 1 is the source itself: its samples stay where they are.
    WrittenPart first{path, 0, split.parts[0].endFrame, Container::Riff, false,
                      std::move(kept.patches), split.options.align};
    WaveInfo info;
    if (ReadWaveInfo(path.c_str(), &info) == WaveReadResult::Read) first.container = info.container;
    if (split.options.verify) {
        if (!cut.WroteWhatWasPlanned(path.c_str(), split.facts.format))
            return FailedBatch(Outcome(WriteResult::VerifyFailed, path.c_str()));
        first.verified = true;
    }
    written.parts.insert(written.parts.begin(), std::move(first));
    return written;
}

// The journal of the split, before any part exists: the cut's beside the source in place, else
// the placement's beside the first part. Each staged output learns its temporary name.
WriteOutcome StartSplit(Split& split, const KeptPart& kept, InPlaceCut& cut, JournaledRun& run,
                        std::vector<StagedOutput>& staged) {
    std::set<std::string> folders;
    for (const StagedOutput& output : staged) folders.insert(FolderToOpen(output.path));
    // Only a cut in place has a first part for certain: a divide may keep no part at all.
    if (split.options.inPlace) folders.insert(FolderToOpen(split.parts[0].path));
    for (const std::string& folder : folders) RecoverFolder(folder);
    if (!split.options.inPlace)
        return staged.empty() ? Outcome(WriteResult::Written) : StartStaging(run, staged);
    const std::string& firstPath = split.parts[0].path;
    std::vector<std::string> paths;
    for (const StagedOutput& output : staged) paths.push_back(output.path);
    const WriteOutcome started =
        cut.Begin(split.source, split.sourcePath, split.facts, kept.rewrite.header,
                  kept.rewrite.NewTrailing(), firstPath.c_str(), paths);
    for (size_t i = 0; started.Ok() && i < staged.size(); ++i)
        staged[i].tempPath = cut.TempPathOf(i);
    return started;
}

// Whether the user has asked the write to stop.
bool Cancelled(const BatchOptions& options) {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// Writes and finishes each of `staged`, the new parts, verified as the options say; Cancelled
// before a part or a batch's sync when the user asks.
WriteOutcome StageParts(const Split& split, std::vector<StagedOutput>& staged,
                        std::vector<FixupReport>& patches, std::vector<bool>& aligned) {
    const std::vector<PlanInput> inputs = split.Inputs();
    const BatchOptions& options = split.options;
    for (size_t i = 0; i < staged.size(); ++i) {
        if (Cancelled(options)) return Outcome(WriteResult::Cancelled);
        PlannedOutput planned = PlanPart(split, split.parts[split.FirstNew() + i], true);
        aligned[i] = planned.aligned;
        const WriteOutcome written =
            WritePlanned(std::move(planned), inputs, options, &staged[i], &patches[i]);
        if (!written.Ok()) return written;
        // Syncs wait for one another's bytes on most filesystems: they go in batches, after the
        // copies, so that the disk is drained once per batch rather than once per part.
        if ((i + 1) % kPartsPerSync == 0 || i + 1 == staged.size()) {
            if (Cancelled(options)) return Outcome(WriteResult::Cancelled);
            const size_t from = i / kPartsPerSync * kPartsPerSync;
            const WriteOutcome finished = FinishStagedBatch(
                inputs, split.facts.format, options.verify, &staged[from], i + 1 - from);
            if (!finished.Ok()) return finished;
        }
    }
    return Outcome(WriteResult::Written);
}

// Once every part has its name: the source's name removed, as the window's divide in overwrite
// mode asks when it keeps no first part.
WriteOutcome RemoveSource(Split& split) {
    split.source.Close();
    if (!DeletePath(split.sourcePath) || !SyncParentFolder(split.sourcePath))
        return InputFailure(split.sourcePath);
    return Outcome(WriteResult::Written);
}

// The new parts written, the source cut or kept or removed, every part under its name.
BatchOutcome WriteSplit(Split& split, KeptPart& kept) {
    // Declared before the outputs, so that their temporaries are gone before the journal.
    InPlaceCut cut;
    const size_t firstNew = split.FirstNew();
    // The placement's journal lies beside the first new part; a split into none starts none.
    const std::string firstNewPath =
        firstNew < split.parts.size() ? split.parts[firstNew].path : split.sourcePath;
    JournaledRun run(JournalPathOf(firstNewPath), ChangeKind::Place);
    std::vector<StagedOutput> staged(split.parts.size() - firstNew);
    for (size_t i = 0; i < staged.size(); ++i) staged[i].path = split.parts[firstNew + i].path;
    WriteOutcome outcome = StartSplit(split, kept, cut, run, staged);
    std::vector<FixupReport> patches(staged.size());
    std::vector<bool> aligned(staged.size());
    if (outcome.Ok()) outcome = StageParts(split, staged, patches, aligned);
    // A cancelled write ends as a failed one: the staged parts go with their temporaries, no
    // part has its name and the source is untouched.
    if (outcome.Ok() && Cancelled(split.options)) outcome = Outcome(WriteResult::Cancelled);
    if (!outcome.Ok()) return FailedBatch(outcome);
    BatchOutcome done = Written(split, staged, patches, aligned);
    if (split.options.inPlace) return CutAndPlace(split, kept, cut, staged, std::move(done));
    if (!staged.empty()) outcome = PlaceAll(run, staged);
    if (outcome.Ok() && split.options.removeSource) outcome = RemoveSource(split);
    return outcome.Ok() ? done : FailedBatch(outcome);
}

}  // namespace

BatchOutcome SplitIntoParts(const char* sourcePath, const std::vector<PartSpec>& parts,
                            const BatchOptions& options) {
    Split split{sourcePath, parts, options, {}, {}, {}};
    const bool changesSource = options.inPlace || options.removeSource;
    WriteOutcome outcome = OpenSplit(split, changesSource);
    if (!outcome.Ok()) return FailedBatch(outcome);
    KeptPart kept;
    if (options.inPlace) outcome = PlanKeptPart(split, true, &kept);
    if (!outcome.Ok()) return FailedBatch(outcome);
    return WriteSplit(split, kept);
}

BatchOutcome PreviewSplit(const char* sourcePath, const std::vector<PartSpec>& parts,
                          const BatchOptions& options) {
    Split split{sourcePath, parts, options, {}, {}, {}};
    WriteOutcome outcome = OpenSplit(split, false);
    if (!outcome.Ok()) return FailedBatch(outcome);
    BatchOutcome preview{Outcome(WriteResult::Written), {}};
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        WrittenPart record{part.path, part.firstFrame, part.endFrame, split.facts.container,
                           false, {}};
        if (i < split.FirstNew()) {
            KeptPart kept;
            outcome = PlanKeptPart(split, false, &kept);
            if (!outcome.Ok()) return FailedBatch(outcome);
            record.patches = std::move(kept.patches);
            record.aligned = options.align;
        } else {
            PlannedOutput planned = PlanPart(split, part, true);
            record.patches = std::move(planned.report);
            record.aligned = planned.aligned;
        }
        preview.parts.push_back(std::move(record));
    }
    return preview;
}
