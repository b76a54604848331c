#include "wave/BatchWrite.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Clone.h"
#include "platform/PathText.h"
#include "platform/TempOutput.h"
#include "wave/BatchStaging.h"
#include "wave/InPlaceCut.h"
#include "wave/InPlaceExtend.h"
#include "wave/InPlaceRewrite.h"
#include "wave/MetaPlan.h"
#include "wave/OutputPlan.h"
#include "wave/WriterInput.h"

namespace {

BatchOutcome Failed(WriteOutcome outcome) { return BatchOutcome{std::move(outcome), {}}; }

WrittenPart Written(const StagedOutput& output, uint64_t firstFrame, uint64_t endFrame,
                    std::vector<std::string> patches) {
    return WrittenPart{output.path,     firstFrame,      endFrame,
                       output.container, output.verified, std::move(patches)};
}

// How many written parts may wait for their sync (each holds a file open).
constexpr size_t kPartsPerSync = 64;

// Finishes the outputs written since the last batch.
WriteOutcome FinishBatch(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                         bool verify, std::vector<StagedOutput>& staged) {
    const size_t from = (staged.size() - 1) / kPartsPerSync * kPartsPerSync;
    return FinishStagedBatch(inputs, format, verify, &staged[from], staged.size() - from);
}

// Writes an output whose chunks were fixed, and completes its report with the MD5 lines.
WriteOutcome WriteFixed(FixedPlan fixed, const std::vector<PlanInput>& inputs,
                        const BatchOptions& options, StagedOutput* output, ReportLines* patches) {
    Md5Digest digest{};
    fixed.plan.md5Out = &digest;
    const WriteOutcome outcome =
        WriteStaged(std::move(fixed.plan), inputs, options.verify, options.progress, output);
    output->plan.md5Out = nullptr;
    if (!outcome.Ok()) return outcome;
    ReportDigest(fixed, digest);
    *patches = std::move(fixed.report);
    return outcome;
}

// An output's name: not a folder, in a folder that exists, not one of the inputs by identity,
// and free unless replacing was asked for.
WriteOutcome CheckOutputName(const std::string& path, const std::vector<std::string>& inputs,
                             bool replaceExisting) {
    if (path.empty() || IsFolder(path.c_str()))
        return Outcome(WriteResult::BadRequest, path.c_str());
    if (!IsFolder(FolderToOpen(path).c_str()))
        return Outcome(WriteResult::FolderMissing, path.c_str());
    for (const std::string& input : inputs) {
        if (SameFile(path.c_str(), input.c_str()))
            return Outcome(WriteResult::OutputIsInput, path.c_str());
    }
    if (!replaceExisting && PathExists(path.c_str()))
        return Outcome(WriteResult::OutputExists, path.c_str());
    return Outcome(WriteResult::Written);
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
    const bool fixes =
        options.fixMetadata &&
        !TrueInPlace(chunks.chunks,
                     FixSplitPart(chunks.chunks, {0, endFrame, facts.container != Container::Riff}));
    if (!fixes) {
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

// The in-place split: the other parts are staged and verified first, then the source is cut
// under the journal and the parts take their names.
BatchOutcome CutAndPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                         const std::vector<PartSpec>& parts, const BatchOptions& options,
                         KeptPart& kept, std::vector<StagedOutput>& staged,
                         std::vector<ReportLines>& patches) {
    const uint64_t keptBytes = kept.rewrite.header.layout.dataBytes;
    std::vector<std::unique_ptr<TempOutput>> temps;
    std::vector<const char*> paths;
    for (StagedOutput& output : staged) {
        temps.push_back(std::move(output.temp));
        paths.push_back(output.path.c_str());
    }
    const WriteOutcome cut = CutSourceInPlace(source, sourcePath, facts, kept.rewrite.header,
                                              kept.rewrite.NewTrailing(), sourcePath, temps, paths);
    if (!cut.Ok()) return Failed(cut);
    source.Close();
    WrittenPart first{parts[0].path, 0, parts[0].endFrame, Container::Riff, false,
                      std::move(kept.patches)};
    WaveInfo info;
    if (ReadWaveInfo(sourcePath, &info) == WaveReadResult::Read) first.container = info.container;
    if (options.verify) {
        if (!RereadMatches(sourcePath, facts.format, keptBytes, first.container, kept.digest))
            return Failed(Outcome(WriteResult::VerifyFailed, sourcePath));
        first.verified = true;
    }
    BatchOutcome done{Outcome(WriteResult::Written), {first}};
    for (size_t i = 0; i < staged.size(); ++i)
        done.parts.push_back(
            Written(staged[i], parts[i + 1].firstFrame, parts[i + 1].endFrame,
                    std::move(patches[i])));
    return done;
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

BatchOutcome PlaceSplit(const char* sourcePath, const std::vector<PartSpec>& parts,
                        std::vector<StagedOutput>& staged, std::vector<ReportLines>& patches) {
    const WriteOutcome placed = PlaceAll(staged, sourcePath);
    if (!placed.Ok()) return Failed(placed);
    BatchOutcome done{placed, {}};
    for (size_t i = 0; i < staged.size(); ++i)
        done.parts.push_back(
            Written(staged[i], parts[i].firstFrame, parts[i].endFrame, std::move(patches[i])));
    return done;
}

}  // namespace

BatchOutcome SplitIntoParts(const char* sourcePath, const std::vector<PartSpec>& parts,
                            const BatchOptions& options) {
    if (!sourcePath || parts.empty()) return Failed(Outcome(WriteResult::BadRequest));
    File source;
    WaveFacts facts;
    WriteOutcome outcome = OpenWriterInput(sourcePath, options.inPlace, nullptr, &source, &facts);
    if (!outcome.Ok()) return Failed(outcome);
    const uint64_t align = facts.format.nBlockAlign;
    if (align == 0) return Failed(Outcome(WriteResult::NotWave, sourcePath));
    outcome = CheckSplit(sourcePath, parts, options, facts.dataSize / align);
    if (!outcome.Ok()) return Failed(outcome);

    InputChunks chunks;
    if (options.fixMetadata && !ReadInputChunks(source, &chunks))
        return Failed(InputFailure(sourcePath));
    KeptPart kept;
    if (options.inPlace) {
        outcome = DescribeKeptPart(source, sourcePath, facts, chunks, parts[0].endFrame, options,
                                   &kept);
        if (!outcome.Ok()) return Failed(outcome);
    }
    std::vector<StagedOutput> staged;
    staged.reserve(parts.size());
    std::vector<ReportLines> patches;
    std::vector<bool> aligned;
    const std::vector<PlanInput> inputs{{&source, sourcePath}};
    for (size_t i = options.inPlace ? 1 : 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        StagedOutput& output = staged.emplace_back();
        output.path = part.path;
        patches.emplace_back();
        bool partAligned = false;
        const bool fixes =
            options.fixMetadata &&
            !TrueInPlace(chunks.chunks,
                         FixSplitPart(chunks.chunks, {part.firstFrame, part.endFrame,
                                                      facts.container != Container::Riff}));
        outcome = fixes
                      ? WriteFixed(DescribeFixedSplitPart(facts, chunks, part, options, &partAligned),
                                   inputs, options, &output, &patches.back())
                      : WriteStaged(DescribeSplitPart(facts, part, options, &partAligned), inputs,
                                    options.verify, options.progress, &output);
        if (!outcome.Ok()) return Failed(outcome);
        aligned.push_back(partAligned);
        // Syncs wait for one another's bytes on most filesystems: they go in batches, after the
        // copies, so that the disk is drained once per batch rather than once per part.
        if (staged.size() % kPartsPerSync == 0 || i + 1 == parts.size()) {
            outcome = FinishBatch(inputs, facts.format, options.verify, staged);
            if (!outcome.Ok()) return Failed(outcome);
        }
    }
    BatchOutcome done = options.inPlace
                            ? CutAndPlace(source, sourcePath, facts, parts, options, kept, staged,
                                          patches)
                            : PlaceSplit(sourcePath, parts, staged, patches);
    if (!done.outcome.Ok()) return done;
    // In place, part 1 is the source itself: its samples stay where they are.
    if (options.inPlace) done.parts[0].aligned = options.align;
    for (size_t i = 0; i < aligned.size(); ++i)
        done.parts[done.parts.size() - aligned.size() + i].aligned = aligned[i];
    return done;
}

namespace {

// The inputs of a join, open; a file named twice is opened once.
struct JoinInputs {
    std::vector<File> files;
    std::vector<WaveFacts> facts;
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

uint64_t FramesOf(const std::vector<WaveFacts>& facts) {
    uint64_t bytes = 0;
    for (const WaveFacts& input : facts) bytes += input.dataSize;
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
// *fixes is false when the fix-ups change nothing: the join runs as a byte copy.
WriteOutcome DescribeFixedFirst(const std::vector<std::string>& inputs, const JoinInputs& open,
                                JoinedFirst* joined, bool* fixes) {
    std::vector<InputChunks> chunks(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        if (!ReadInputChunks(*open.plan[i].file, &chunks[i]))
            return InputFailure(inputs[i].c_str());
    FixedPlan fixed = DescribeFixedJoin(open.facts, chunks);
    *fixes = !fixed.report.empty() || !fixed.md5.empty();
    if (!*fixes) return Outcome(WriteResult::Written);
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

// A result that needs a ds64 the first file has no room for: written whole beside it, then put
// over it by one rename.
BatchOutcome JoinBeside(const std::vector<std::string>& inputs, JoinInputs& open,
                        const BatchOptions& options) {
    StagedOutput output;
    output.path = inputs[0];
    const WriteOutcome outcome = StageOutput(DescribeJoin(open.facts), open.plan,
                                             open.facts[0].format, options.verify,
                                             options.progress, &output);
    if (!outcome.Ok()) return Failed(outcome);
    if (!output.temp->Place()) return Failed(OutputFailure(inputs[0].c_str()));
    return BatchOutcome{outcome, {Written(output, 0, FramesOf(open.facts), {})}};
}

// The in-place join of any number of files, all or nothing: the first grows by the samples of
// every other one (or is rewritten beside itself when it has no room for a ds64), then the
// result is read back.
BatchOutcome JoinInPlace(const std::vector<std::string>& inputs, JoinInputs& open,
                         const BatchOptions& options) {
    const char* first = inputs[0].c_str();
    JoinedFirst joined;
    bool fixes = false;
    if (options.fixMetadata) {
        const WriteOutcome fixed = DescribeFixedFirst(inputs, open, &joined, &fixes);
        if (!fixed.Ok()) return Failed(fixed);
    }
    if (!fixes) {
        uint64_t bytes = 0;
        for (const WaveFacts& input : open.facts) bytes += input.dataSize;
        joined.rewrite.header = PlanOutputHeader(open.facts[0], bytes, false);
        if (joined.rewrite.header.patches.empty()) return JoinBeside(inputs, open, options);
        if (options.verify && !HashSamplesOf(open.plan, open.facts, &joined.digest))
            return Failed(InputFailure(first));
    }
    const OutputLayout& layout = joined.rewrite.header.layout;
    const Extension extension{
        .file = &open.files[0],
        .path = first,
        .facts = open.facts[0],
        .followers = std::vector<PlanInput>(open.plan.begin() + 1, open.plan.end()),
        .followerFacts = std::vector<WaveFacts>(open.facts.begin() + 1, open.facts.end()),
        .header = joined.rewrite.header,
        .newTrailing = joined.rewrite.NewTrailing()};
    const WriteProgress progress(options.progress, first, layout.Total());
    progress.At(0);
    const WriteOutcome extended = ExtendInPlace(extension, nullptr, progress);
    if (!extended.Ok()) return Failed(extended);
    const WaveFormat format = open.facts[0].format;
    for (File& file : open.files) file.Close();
    WrittenPart part{inputs[0], 0, FramesOf(open.facts), Container::Riff, false,
                     std::move(joined.patches)};
    WaveInfo info;
    if (ReadWaveInfo(first, &info) == WaveReadResult::Read) part.container = info.container;
    if (options.verify) {
        if (!RereadMatches(first, format, layout.dataBytes, part.container, joined.digest))
            return Failed(Outcome(WriteResult::VerifyFailed, first));
        part.verified = true;
    }
    return BatchOutcome{extended, {part}};
}

}  // namespace

BatchOutcome JoinFiles(const char* outputPath, const std::vector<std::string>& inputs,
                       const BatchOptions& options) {
    if (!outputPath || inputs.size() < 2) return Failed(Outcome(WriteResult::BadRequest));
    // In place, the first input is the output.
    if (options.inPlace && !SamePath(outputPath, inputs[0].c_str()))
        return Failed(Outcome(WriteResult::BadRequest, outputPath));
    JoinInputs open;
    WriteOutcome outcome = OpenJoinInputs(inputs, options.inPlace, &open);
    if (!outcome.Ok()) return Failed(outcome);
    if (options.inPlace) return JoinInPlace(inputs, open, options);
    outcome = CheckOutputName(outputPath, inputs, options.replaceExisting);
    if (!outcome.Ok()) return Failed(outcome);
    std::vector<StagedOutput> staged(1);
    staged[0].path = outputPath;
    ReportLines patches;
    if (options.fixMetadata) {
        std::vector<InputChunks> chunks(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            if (!ReadInputChunks(*open.plan[i].file, &chunks[i]))
                return Failed(InputFailure(inputs[i].c_str()));
        outcome = WriteFixed(DescribeFixedJoin(open.facts, chunks), open.plan, options,
                             &staged[0], &patches);
        if (outcome.Ok())
            outcome = FinishStaged(open.plan, open.facts[0].format, options.verify, &staged[0]);
    } else {
        outcome = StageOutput(DescribeJoin(open.facts), open.plan, open.facts[0].format,
                              options.verify, options.progress, &staged[0]);
    }
    if (!outcome.Ok()) return Failed(outcome);
    // One output takes its name by one rename: nothing to journal.
    outcome = PlaceAll(staged, nullptr);
    if (!outcome.Ok()) return Failed(outcome);
    return BatchOutcome{outcome,
                        {Written(staged[0], 0, FramesOf(open.facts), std::move(patches))}};
}
