#include "write/ChannelWrite.h"

#include "wave/SampleFormat.h"
#include "write/BatchOutputs.h"
#include "write/OutputNames.h"
#include "write/WriterInput.h"

namespace {

// Opens `path` as a writer's input (write/WriterInput.h) and reads what the plans need of it.
// BadRequest for a format whose samples cannot be taken apart.
WriteOutcome OpenChannelInput(const char* path, File* file, ChannelInput* input,
                              SampleFormat* format) {
    const WriteOutcome opened = OpenWriterInput(path, false, nullptr, file, &input->facts);
    if (!opened.Ok()) return opened;
    WaveInfo info;
    if (ReadWaveInfoOf(*file, &info) != WaveReadResult::Read)
        return Outcome(WriteResult::NotWave, path);
    if (!DescribeSampleFormat(info.fmtBody.data(), info.fmtBody.size(), format))
        return Outcome(WriteResult::BadRequest, path);
    input->fmtBody = std::move(info.fmtBody);
    if (!ReadInputChunks(*file, &input->chunks)) return InputFailure(path);
    return Outcome(WriteResult::Written);
}

uint64_t FramesOf(const InputFacts& facts) { return facts.dataSize / facts.format.nBlockAlign; }

WriteOutcome CheckTakes(const char* sourcePath, const std::vector<ChannelTake>& takes,
                        uint16_t channels, bool replaceExisting) {
    std::vector<std::string> names;
    for (const ChannelTake& take : takes) {
        bool fits = !take.channels.empty() && take.channels.size() <= kMaxChannels;
        for (const uint16_t channel : take.channels) fits = fits && channel < channels;
        if (!fits) return Outcome(WriteResult::BadRequest, take.path.c_str());
        names.push_back(take.path);
    }
    return OutcomeOf(CheckOutputNames(names, {sourcePath}, replaceExisting), names);
}

// Puts the staged outputs of `run` under their names and reports each as all of `frames`.
BatchOutcome PlaceOutputs(JournaledRun& run, std::vector<StagedOutput>& staged, uint64_t frames) {
    const WriteOutcome placed = PlaceAll(run, staged);
    if (!placed.Ok()) return FailedBatch(placed);
    BatchOutcome done{placed, {}};
    for (const StagedOutput& output : staged)
        done.parts.push_back(WrittenPartOf(output, 0, frames, {}));
    return done;
}

// The inputs of an interleave, open; a file named twice is opened once.
struct OpenInputs {
    std::vector<File> files;
    std::vector<ChannelInput> inputs;
    std::vector<PlanInput> plan;
    std::vector<InputFacts> facts;
};

bool SameSamples(const SampleFormat& a, const SampleFormat& b) {
    return a.encoding == b.encoding && a.containerBytes == b.containerBytes &&
           a.validBits == b.validBits && a.rate == b.rate;
}

WriteOutcome OpenInterleaveInputs(const std::vector<InterleaveInput>& inputs, OpenInputs* open) {
    open->files.resize(inputs.size());
    open->inputs.resize(inputs.size());
    SampleFormat first;
    uint32_t channels = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const char* path = inputs[i].path.c_str();
        size_t same = i;
        for (size_t j = 0; j < i && same == i; ++j)
            if (SameFile(path, inputs[j].path.c_str())) same = j;
        SampleFormat format;
        if (same == i) {
            const WriteOutcome opened =
                OpenChannelInput(path, &open->files[i], &open->inputs[i], &format);
            if (!opened.Ok()) return opened;
        } else {
            open->inputs[i] = open->inputs[same];
            DescribeSampleFormat(open->inputs[i].fmtBody.data(), open->inputs[i].fmtBody.size(),
                                 &format);
        }
        open->inputs[i].name = inputs[i].name;
        open->plan.push_back({&open->files[same], inputs[same].path.c_str()});
        open->facts.push_back(open->inputs[i].facts);
        if (i == 0) first = format;
        if (!SameSamples(format, first)) return Outcome(WriteResult::FormatsDiffer, path);
        channels += format.channels;
        if (FramesOf(open->facts[i]) != FramesOf(open->facts[0]) || channels > kMaxChannels)
            return Outcome(WriteResult::BadRequest, path);
    }
    return Outcome(WriteResult::Written);
}

}  // namespace

BatchOutcome ExtractChannels(const char* sourcePath, const std::vector<ChannelTake>& takes,
                             const ChannelOptions& options) {
    if (!sourcePath || takes.empty()) return FailedBatch(Outcome(WriteResult::BadRequest));
    File file;
    ChannelInput source;
    SampleFormat format;
    WriteOutcome outcome = OpenChannelInput(sourcePath, &file, &source, &format);
    if (outcome.Ok())
        outcome = CheckTakes(sourcePath, takes, format.channels, options.replaceExisting);
    if (!outcome.Ok()) return FailedBatch(outcome);
    std::vector<ChannelPlan> plans;
    // Declared before the outputs, so that their temporaries are gone before the journal.
    JournaledRun run(JournalPathOf(takes[0].path), ChangeKind::Place);
    std::vector<StagedOutput> staged(takes.size());
    for (size_t i = 0; i < takes.size(); ++i) {
        plans.push_back(PlanTakenChannels(source, takes[i].channels));
        staged[i].path = takes[i].path;
    }
    outcome = StartStaging(run, staged);
    if (outcome.Ok())
        outcome = StageChannelOutputs({{&file, sourcePath}}, {source.facts}, std::move(plans),
                                      options, staged);
    if (!outcome.Ok()) return FailedBatch(outcome);
    return PlaceOutputs(run, staged, FramesOf(source.facts));
}

BatchOutcome InterleaveFiles(const char* outputPath, const std::vector<InterleaveInput>& inputs,
                             const ChannelOptions& options) {
    if (!outputPath || inputs.empty()) return FailedBatch(Outcome(WriteResult::BadRequest));
    OpenInputs open;
    WriteOutcome outcome = OpenInterleaveInputs(inputs, &open);
    std::vector<std::string> paths;
    for (const InterleaveInput& input : inputs) paths.push_back(input.path);
    const std::vector<std::string> names{outputPath};
    if (outcome.Ok())
        outcome = OutcomeOf(CheckOutputNames(names, paths, options.replaceExisting), names);
    if (!outcome.Ok()) return FailedBatch(outcome);
    JournaledRun run(JournalPathOf(outputPath), ChangeKind::Place);
    std::vector<StagedOutput> staged(1);
    staged[0].path = outputPath;
    outcome = StartStaging(run, staged);
    if (outcome.Ok())
        outcome = StageChannelOutputs(open.plan, open.facts, {PlanInterleaved(open.inputs)},
                                      options, staged);
    if (!outcome.Ok()) return FailedBatch(outcome);
    return PlaceOutputs(run, staged, FramesOf(open.facts.front()));
}
