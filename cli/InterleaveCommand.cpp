// interleave: check the command line, read every input and refuse the first whose samples do
// not fit the first's (format, rate, length), refuse what must be refused of the output, then
// hand the plan to the writer.
#include <filesystem>
#include <optional>

#include "cli/ChannelInputs.h"
#include "cli/ChannelWrites.h"
#include "cli/Errors.h"
#include "cli/OutputChecks.h"

namespace fs = std::filesystem;

namespace {

// A line saying how `input` differs from `first`, whose file is `firstPath`; nothing when its
// samples fit.
std::optional<std::string> Difference(const SampleFormat& first, uint64_t firstFrames,
                                      const std::string& firstPath, const SampleFormat& input,
                                      uint64_t frames) {
    const std::string than = " differs from " + firstPath + "'s (";
    if (input.encoding != first.encoding || input.containerBytes != first.containerBytes ||
        input.validBits != first.validBits)
        return "its sample format" + than + SampleText(input) + ", not " + SampleText(first) +
               ")";
    if (input.rate != first.rate)
        return "its rate" + than + std::to_string(input.rate) + " Hz, not " +
               std::to_string(first.rate) + " Hz)";
    if (frames != firstFrames)
        return "its length" + than + std::to_string(frames) + " frames, not " +
               std::to_string(firstFrames) + ")";
    return std::nullopt;
}

int ReadInputs(const InterleaveOptions& o, InterleavePlan* plan) {
    SampleFormat first;
    for (const std::string& path : o.files) {
        WaveInfo info;
        SampleFormat format;
        if (const int code = ReadChannelInput(path, &info, &format)) return code;
        const uint64_t frames = info.dataSize / format.blockAlign;
        if (plan->inputs.empty()) {
            first = format;
            plan->frames = frames;
        }
        if (const std::optional<std::string> difference =
                Difference(first, plan->frames, o.files.front(), format, frames))
            return FailOn(kExitFailure, path, *difference);
        plan->channels += format.channels;
        if (plan->channels > kMaxChannels)
            return FailOn(kExitFailure, path,
                          "with it the file would have " + std::to_string(plan->channels) +
                              " channels, more than " + std::to_string(kMaxChannels));
        plan->inputs.push_back({path, fs::path(path).stem().string()});
    }
    plan->rate = first.rate;
    plan->sampleBytes = first.containerBytes;
    return kExitOk;
}

}  // namespace

int RunInterleave(const InterleaveOptions& o) {
    InterleavePlan plan;
    plan.output = o.output;
    if (const int code = ReadInputs(o, &plan)) return code;
    if (const int code = CheckOutputs({o.output}, o.files, o.force)) return code;
    return WriteInterleave(plan, o);
}
