#include "wave/BatchWrite.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Clone.h"
#include "platform/PathText.h"
#include "platform/TempOutput.h"
#include "wave/BatchOutputs.h"
#include "wave/InPlaceChange.h"
#include "wave/InPlaceCut.h"
#include "wave/InPlaceRewrite.h"
#include "wave/MetaPlan.h"
#include "wave/OutputPlan.h"
#include "wave/WriterInput.h"

namespace {

// How many written parts may wait for their sync (each holds a file open).
constexpr size_t kPartsPerSync = 64;

// Finishes the outputs written since the last batch, the first `written` of `staged`.
WriteOutcome FinishBatch(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                         bool verify, std::vector<StagedOutput>& staged, size_t written) {
    const size_t from = (written - 1) / kPartsPerSync * kPartsPerSync;
    return FinishStagedBatch(inputs, format, verify, &staged[from], written - from);
}

// Frames out of order, past the end, or two parts with one name.
WriteOutcome CheckPartFrames(const std::vector<PartSpec>& parts, uint64_t frames) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        const bool ordered = part.firstFrame <= part.endFrame && part.endFrame <= frames &&
                             (i == 0 || part.firstFrame >= parts[i - 1].endFrame);
        if (part.path.empty() || !ordered)
            return Outcome(WriteResult::BadRequest, part.path.c_str());
        for (size_t j = 0; j < i; ++j) {
            if (SamePath(parts[j].path.c_str(), part.path.c_str()))
                return Outcome(WriteResult::BadRequest, part.path.c_str());
        }
    }
    return Outcome(WriteResult::Written);
}

WriteOutcome CheckSplit(const char* sourcePath, const std::vector<PartSpec>& parts,
                        const BatchOptions& options, uint64_t frames) {
    WriteOutcome outcome = CheckPartFrames(parts, frames);
    if (!outcome.Ok()) return outcome;
    const bool keepsSource =
        parts[0].firstFrame == 0 && SamePath(parts[0].path.c_str(), sourcePath);
    if (options.inPlace && !keepsSource)
        return Outcome(WriteResult::BadRequest, parts[0].path.c_str());
    for (size_t i = options.inPlace ? 1 : 0; i < parts.size() && outcome.Ok(); ++i)
        outcome = CheckOutputName(parts[i].path, {sourcePath}, options.replaceExisting);
    return outcome;
}

bool SameChunks(const std::vector<Chunk>& a, const std::vector<Chunk>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Chunk& x, const Chunk& y) {
        return std::memcmp(x.id, y.id, 4) == 0 && x.body == y.body;
    });
}

// Whether an output keeps true metadata as it is: the fix-ups change none of its chunks and it
// has no checksum of the samples.
bool TrueInPlace(const std::vector<Chunk>& input, const FixedChunks& fixed) {
    return fixed.md5Chunks.empty() && SameChunks(input, fixed.chunks);
}

// Whether the fix-ups change a part, so that it is written from a fixed plan.
bool FixesPart(const InputChunks& chunks, const WaveFacts& facts, const PartSpec& part,
               const BatchOptions& options) {
    return options.fixMetadata &&
           !TrueInPlace(chunks.chunks, FixSplitPart(chunks.chunks,
                                                    {part.firstFrame, part.endFrame,
                                                     facts.container != Container::Riff}));
}

// What the source becomes in an in-place split: part 1's header and trailing bytes, the digest
// of its samples for the reread, and its fix-ups.
struct KeptPart {
    InPlaceRewrite rewrite;
    uint64_t digest = 0;
    ReportLines patches;
};

// Refuses (NeedsNewFiles) a part 1 whose fix-ups would move a byte before its samples.
WriteOutcome DescribeKeptPart(const File& source, const char* sourcePath, const WaveFacts& facts,
                              const InputChunks& chunks, uint64_t endFrame,
                              const BatchOptions& options, KeptPart* kept) {
    const uint64_t keptBytes = endFrame * facts.format.nBlockAlign;
    if (!FixesPart(chunks, facts, {0, endFrame, sourcePath}, options)) {
        kept->rewrite.header = PlanOutputHeader(facts, keptBytes, false);
        if (options.verify && !HashRange(source, facts.dataOffset, keptBytes, &kept->digest))
            return InputFailure(sourcePath);
        return Outcome(WriteResult::Written);
    }
    FixedPlan fixed = DescribeFixedPart(facts, chunks, 0, endFrame);
    Md5Digest md5{};
    if (!DigestSamples(fixed.plan, {{&source, sourcePath}}, &kept->digest, &md5))
        return InputFailure(sourcePath);
    const WriteOutcome outcome =
        DescribeRewrite(fixed, source, facts, md5, sourcePath, &kept->rewrite);
    if (!outcome.Ok()) return outcome;
    ReportDigest(fixed, md5);
    kept->patches = std::move(fixed.report);
    return outcome;
}

// The in-place split, after every other part is staged and verified: the source is cut under
// the journal and the parts take their names.
BatchOutcome CutAndPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                         const std::vector<PartSpec>& parts, const BatchOptions& options,
                         KeptPart& kept, InPlaceCut& cut, std::vector<StagedOutput>& staged,
                         std::vector<ReportLines>& patches) {
    const uint64_t keptBytes = kept.rewrite.header.layout.dataBytes;
    std::vector<TempOutput*> temps;
    for (StagedOutput& output : staged) temps.push_back(output.temp.get());
    const WriteOutcome done = cut.Finish(temps);
    if (!done.Ok()) return FailedBatch(done);
    source.Close();
    WrittenPart first{parts[0].path, 0, parts[0].endFrame, Container::Riff, false,
                      std::move(kept.patches)};
    WaveInfo info;
    if (ReadWaveInfo(sourcePath, &info) == WaveReadResult::Read) first.container = info.container;
    if (options.verify) {
        if (!RereadMatches(sourcePath, facts.format, keptBytes, first.container, kept.digest))
            return FailedBatch(Outcome(WriteResult::VerifyFailed, sourcePath));
        first.verified = true;
    }
    BatchOutcome written{Outcome(WriteResult::Written), {first}};
    for (size_t i = 0; i < staged.size(); ++i)
        written.parts.push_back(WrittenPartOf(staged[i], parts[i + 1].firstFrame,
                                              parts[i + 1].endFrame, std::move(patches[i])));
    return written;
}

// A part's description; with options.align, its samples moved to the source's offset within a
// block of the output's filesystem where a JUNK chunk can do it.
OutputPlan DescribeSplitPart(const WaveFacts& facts, const PartSpec& part,
                             const BatchOptions& options, bool* aligned) {
    const uint64_t frameBytes = facts.format.nBlockAlign;
    const uint64_t start = part.firstFrame * frameBytes;
    const uint64_t bytes = (part.endFrame - part.firstFrame) * frameBytes;
    if (!options.align) return DescribePart(facts, start, bytes);
    const uint64_t block = CloneBlockBytesAt(FolderToOpen(part.path).c_str());
    return DescribeAlignedPart(facts, start, bytes, block, aligned);
}

// A part with its chunks fixed, aligned as DescribeSplitPart aligns.
FixedPlan DescribeFixedSplitPart(const WaveFacts& facts, const InputChunks& chunks,
                                 const PartSpec& part, const BatchOptions& options, bool* aligned) {
    if (!options.align) return DescribeFixedPart(facts, chunks, part.firstFrame, part.endFrame);
    const uint64_t block = CloneBlockBytesAt(FolderToOpen(part.path).c_str());
    return DescribeAlignedFixedPart(facts, chunks, part.firstFrame, part.endFrame, block, aligned);
}

// Part 1 of an in-place split as the preview sees it: the fix-ups' report, and the refusal of
// fix-ups that would move a byte before the samples. The MD5 digest fills bytes only; a
// preview leaves it 0.
WriteOutcome PreviewKeptPart(const File& source, const char* sourcePath, const WaveFacts& facts,
                             const InputChunks& chunks, const BatchOptions& options,
                             WrittenPart* record) {
    record->aligned = options.align;
    if (!FixesPart(chunks, facts, {0, record->endFrame, sourcePath}, options))
        return Outcome(WriteResult::Written);
    const FixedPlan fixed = DescribeFixedPart(facts, chunks, 0, record->endFrame);
    record->patches = fixed.report;
    InPlaceRewrite rewrite;
    return DescribeRewrite(fixed, source, facts, Md5Digest{}, sourcePath, &rewrite);
}

// Whether the user has asked the write to stop.
bool Cancelled(const BatchOptions& options) {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

BatchOutcome PlaceSplit(JournaledRun& run, const std::vector<PartSpec>& parts,
                        std::vector<StagedOutput>& staged, std::vector<ReportLines>& patches) {
    const WriteOutcome placed = PlaceAll(run, staged);
    if (!placed.Ok()) return FailedBatch(placed);
    BatchOutcome done{placed, {}};
    for (size_t i = 0; i < staged.size(); ++i)
        done.parts.push_back(
            WrittenPartOf(staged[i], parts[i].firstFrame, parts[i].endFrame, std::move(patches[i])));
    return done;
}

// The journal of the split, before any part exists: the cut's beside the source in place, else
// the placement's beside the first part. Each staged output learns its temporary name.
WriteOutcome StartSplit(File& source, const char* sourcePath, const WaveFacts& facts,
                        const KeptPart& kept, const BatchOptions& options, InPlaceCut& cut,
                        JournaledRun& run, std::vector<StagedOutput>& staged) {
    for (const StagedOutput& output : staged) RecoverFolder(FolderToOpen(output.path));
    if (!options.inPlace) return StartStaging(run, staged);
    std::vector<std::string> paths;
    for (const StagedOutput& output : staged) paths.push_back(output.path);
    const WriteOutcome started = cut.Begin(source, sourcePath, facts, kept.rewrite.header,
                                           kept.rewrite.NewTrailing(), sourcePath, paths);
    for (size_t i = 0; started.Ok() && i < staged.size(); ++i)
        staged[i].tempPath = cut.TempPathOf(i);
    return started;
}

// Writes and finishes each of `staged`, the part `specs[i]`, verified as the options say.
WriteOutcome StageParts(const std::vector<PlanInput>& inputs, const WaveFacts& facts,
                        const InputChunks& chunks, const PartSpec* specs,
                        const BatchOptions& options, std::vector<StagedOutput>& staged,
                        std::vector<ReportLines>& patches, std::vector<bool>& aligned) {
    const WriteOutcome cancelled = Outcome(WriteResult::Cancelled);
    for (size_t i = 0; i < staged.size(); ++i) {
        if (Cancelled(options)) return cancelled;
        const PartSpec& part = specs[i];
        bool partAligned = false;
        const WriteOutcome written =
            FixesPart(chunks, facts, part, options)
                ? WriteFixed(DescribeFixedSplitPart(facts, chunks, part, options, &partAligned),
                             inputs, options, &staged[i], &patches[i])
                : WriteStaged(DescribeSplitPart(facts, part, options, &partAligned), inputs,
                              options.verify, options.progress, &staged[i]);
        if (!written.Ok()) return written;
        aligned[i] = partAligned;
        // Syncs wait for one another's bytes on most filesystems: they go in batches, after the
        // copies, so that the disk is drained once per batch rather than once per part.
        if ((i + 1) % kPartsPerSync == 0 || i + 1 == staged.size()) {
            if (Cancelled(options)) return cancelled;
            const WriteOutcome finished =
                FinishBatch(inputs, facts.format, options.verify, staged, i + 1);
            if (!finished.Ok()) return finished;
        }
    }
    return Outcome(WriteResult::Written);
}

}  // namespace

BatchOutcome SplitIntoParts(const char* sourcePath, const std::vector<PartSpec>& parts,
                            const BatchOptions& options) {
    if (!sourcePath || parts.empty()) return FailedBatch(Outcome(WriteResult::BadRequest));
    File source;
    WaveFacts facts;
    WriteOutcome outcome =
        OpenWriterInput(sourcePath, options.inPlace, options.expectedSource, &source, &facts);
    if (!outcome.Ok()) return FailedBatch(outcome);
    const uint64_t align = facts.format.nBlockAlign;
    if (align == 0) return FailedBatch(Outcome(WriteResult::NotWave, sourcePath));
    outcome = CheckSplit(sourcePath, parts, options, facts.dataSize / align);
    if (!outcome.Ok()) return FailedBatch(outcome);

    InputChunks chunks;
    if (options.fixMetadata && !ReadInputChunks(source, &chunks))
        return FailedBatch(InputFailure(sourcePath));
    // A cancelled write returns as a failed one: the staged parts are dropped with their
    // temporaries, nothing has a part's name and the source is untouched.
    const WriteOutcome cancelled = Outcome(WriteResult::Cancelled);
    KeptPart kept;
    if (options.inPlace) {
        outcome = DescribeKeptPart(source, sourcePath, facts, chunks, parts[0].endFrame, options,
                                   &kept);
        if (!outcome.Ok()) return FailedBatch(outcome);
    }
    const size_t firstNew = options.inPlace ? 1 : 0;
    // Declared before the outputs, so that their temporaries are gone before the journal.
    InPlaceCut cut;
    JournaledRun run(JournalPathOf(parts[std::min(firstNew, parts.size() - 1)].path),
                     ChangeKind::Place);
    std::vector<StagedOutput> staged(parts.size() - firstNew);
    for (size_t i = 0; i < staged.size(); ++i) staged[i].path = parts[firstNew + i].path;
    outcome = StartSplit(source, sourcePath, facts, kept, options, cut, run, staged);
    if (!outcome.Ok()) return FailedBatch(outcome);
    std::vector<ReportLines> patches(staged.size());
    std::vector<bool> aligned(staged.size());
    const std::vector<PlanInput> inputs{{&source, sourcePath}};
    outcome = StageParts(inputs, facts, chunks, parts.data() + firstNew, options, staged, patches,
                         aligned);
    if (!outcome.Ok()) return FailedBatch(outcome);
    if (Cancelled(options)) return FailedBatch(cancelled);
    BatchOutcome done = options.inPlace
                            ? CutAndPlace(source, sourcePath, facts, parts, options, kept, cut,
                                          staged, patches)
                            : PlaceSplit(run, parts, staged, patches);
    if (!done.outcome.Ok()) return done;
    // In place, part 1 is the source itself: its samples stay where they are.
    if (options.inPlace) done.parts[0].aligned = options.align;
    for (size_t i = 0; i < aligned.size(); ++i)
        done.parts[done.parts.size() - aligned.size() + i].aligned = aligned[i];
    return done;
}

BatchOutcome PreviewSplit(const char* sourcePath, const std::vector<PartSpec>& parts,
                          const BatchOptions& options) {
    if (!sourcePath || parts.empty()) return FailedBatch(Outcome(WriteResult::BadRequest));
    File source;
    WaveFacts facts;
    WriteOutcome outcome = OpenWriterInput(sourcePath, false, nullptr, &source, &facts);
    if (!outcome.Ok()) return FailedBatch(outcome);
    const uint64_t align = facts.format.nBlockAlign;
    if (align == 0) return FailedBatch(Outcome(WriteResult::NotWave, sourcePath));
    outcome = CheckSplit(sourcePath, parts, options, facts.dataSize / align);
    if (!outcome.Ok()) return FailedBatch(outcome);
    InputChunks chunks;
    if (options.fixMetadata && !ReadInputChunks(source, &chunks))
        return FailedBatch(InputFailure(sourcePath));
    BatchOutcome preview{Outcome(WriteResult::Written), {}};
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        WrittenPart record{part.path, part.firstFrame, part.endFrame, facts.container, false, {}};
        if (i == 0 && options.inPlace) {
            outcome = PreviewKeptPart(source, sourcePath, facts, chunks, options, &record);
            if (!outcome.Ok()) return FailedBatch(outcome);
        } else if (FixesPart(chunks, facts, part, options)) {
            record.patches =
                DescribeFixedSplitPart(facts, chunks, part, options, &record.aligned).report;
        } else {
            DescribeSplitPart(facts, part, options, &record.aligned);
        }
        preview.parts.push_back(std::move(record));
    }
    return preview;
}
