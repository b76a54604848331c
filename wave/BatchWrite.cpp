#include "wave/BatchWrite.h"

#include <cstring>
#include <memory>

#include "platform/TempOutput.h"
#include "wave/BatchStaging.h"
#include "wave/InPlaceCut.h"
#include "wave/OutputPlan.h"
#include "wave/PairJoin.h"
#include "wave/WriterInput.h"

namespace {

BatchOutcome Failed(WriteOutcome outcome) { return BatchOutcome{std::move(outcome), {}}; }

WrittenPart Written(const StagedOutput& output, uint64_t firstFrame, uint64_t endFrame) {
    return WrittenPart{output.path, firstFrame, endFrame, output.container, output.verified};
}

// An output's name: not a folder, in a folder that exists, not one of the inputs by identity,
// and free unless replacing was asked for.
WriteOutcome CheckOutputName(const std::string& path, const std::vector<std::string>& inputs,
                             bool replaceExisting) {
    if (path.empty() || IsFolder(path.c_str()))
        return Outcome(WriteResult::BadRequest, path.c_str());
    if (!IsFolder(ParentFolderOf(path).c_str()))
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

// The in-place split: the other parts are staged and verified first, then the source is cut
// under the journal and the parts take their names.
BatchOutcome CutAndPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                         const std::vector<PartSpec>& parts, const BatchOptions& options,
                         std::vector<StagedOutput>& staged) {
    const uint64_t keptBytes = parts[0].endFrame * facts.format.nBlockAlign;
    uint64_t keptDigest = 0;
    if (options.verify && !HashRange(source, facts.dataOffset, keptBytes, &keptDigest))
        return Failed(InputFailure(sourcePath));
    std::vector<std::unique_ptr<TempOutput>> temps;
    std::vector<const char*> paths;
    for (StagedOutput& output : staged) {
        temps.push_back(std::move(output.temp));
        paths.push_back(output.path.c_str());
    }
    const WriteOutcome cut =
        CutSourceInPlace(source, sourcePath, facts, keptBytes, sourcePath, temps, paths);
    if (!cut.Ok()) return Failed(cut);
    source.Close();
    WrittenPart first{parts[0].path, 0, parts[0].endFrame, Container::Riff, false};
    WaveInfo info;
    if (ReadWaveInfo(sourcePath, &info) == WaveReadResult::Read) first.container = info.container;
    if (options.verify) {
        if (!RereadMatches(sourcePath, facts.format, keptBytes, first.container, keptDigest))
            return Failed(Outcome(WriteResult::VerifyFailed, sourcePath));
        first.verified = true;
    }
    BatchOutcome done{Outcome(WriteResult::Written), {first}};
    for (size_t i = 0; i < staged.size(); ++i)
        done.parts.push_back(Written(staged[i], parts[i + 1].firstFrame, parts[i + 1].endFrame));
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

    std::vector<StagedOutput> staged;
    const std::vector<PlanInput> inputs{{&source, sourcePath}};
    for (size_t i = options.inPlace ? 1 : 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        const uint64_t start = part.firstFrame * align;
        const uint64_t bytes = (part.endFrame - part.firstFrame) * align;
        StagedOutput& output = staged.emplace_back();
        output.path = part.path;
        outcome = StageOutput(DescribePart(facts, start, bytes), inputs, facts.format,
                              options.verify, options.progress, &output);
        if (!outcome.Ok()) return Failed(outcome);
    }
    if (options.inPlace) return CutAndPlace(source, sourcePath, facts, parts, options, staged);
    outcome = PlaceAll(staged);
    if (!outcome.Ok()) return Failed(outcome);
    BatchOutcome done{outcome, {}};
    for (size_t i = 0; i < staged.size(); ++i)
        done.parts.push_back(Written(staged[i], parts[i].firstFrame, parts[i].endFrame));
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

// The in-place join of two files: the first grows (or is rewritten beside itself when it has no
// room for a ds64), then the result is read back.
BatchOutcome JoinTwoInPlace(const std::vector<std::string>& inputs, JoinInputs& open,
                            const BatchOptions& options) {
    const char* first = inputs[0].c_str();
    uint64_t digest = 0;
    if (options.verify && !HashSamplesOf(open.plan, open.facts, &digest))
        return Failed(InputFailure(first));
    FileStamp stamp;
    if (!open.files[0].Stamp(&stamp)) return Failed(InputFailure(first));
    const WaveFacts facts = open.facts[0];
    const uint64_t frames = FramesOf(open.facts);
    const uint64_t bytes = open.facts[0].dataSize + open.facts[1].dataSize;
    for (File& file : open.files) file.Close();
    const WriteOutcome joined =
        JoinPair(options.progress, first, first, inputs[1].c_str(), true, &stamp);
    if (!joined.Ok()) return Failed(joined);
    WrittenPart part{inputs[0], 0, frames, Container::Riff, false};
    WaveInfo info;
    if (ReadWaveInfo(first, &info) == WaveReadResult::Read) part.container = info.container;
    if (options.verify) {
        if (!RereadMatches(first, facts.format, bytes, part.container, digest))
            return Failed(Outcome(WriteResult::VerifyFailed, first));
        part.verified = true;
    }
    return BatchOutcome{joined, {part}};
}

}  // namespace

BatchOutcome JoinFiles(const char* outputPath, const std::vector<std::string>& inputs,
                       const BatchOptions& options) {
    if (!outputPath || inputs.size() < 2) return Failed(Outcome(WriteResult::BadRequest));
    // In place, the first input is the output; more than one file joins into it only one at a
    // time, which would not be all or nothing.
    if (options.inPlace && (!SamePath(outputPath, inputs[0].c_str()) || inputs.size() != 2))
        return Failed(Outcome(WriteResult::BadRequest, outputPath));
    JoinInputs open;
    WriteOutcome outcome = OpenJoinInputs(inputs, options.inPlace, &open);
    if (!outcome.Ok()) return Failed(outcome);
    if (options.inPlace) return JoinTwoInPlace(inputs, open, options);
    outcome = CheckOutputName(outputPath, inputs, options.replaceExisting);
    if (!outcome.Ok()) return Failed(outcome);
    std::vector<StagedOutput> staged(1);
    staged[0].path = outputPath;
    outcome = StageOutput(DescribeJoin(open.facts), open.plan, open.facts[0].format, options.verify,
                          options.progress, &staged[0]);
    if (!outcome.Ok()) return Failed(outcome);
    outcome = PlaceAll(staged);
    if (!outcome.Ok()) return Failed(outcome);
    return BatchOutcome{outcome, {Written(staged[0], 0, FramesOf(open.facts))}};
}
