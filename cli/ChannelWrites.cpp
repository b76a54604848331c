#include "cli/ChannelWrites.h"

#include <numeric>

#include "cli/ChannelSummary.h"
#include "cli/Errors.h"
#include "cli/Progress.h"
#include "cli/WriteCauses.h"

namespace {

bool AllVerified(const BatchOutcome& outcome, bool asked) {
    for (const WrittenPart& part : outcome.parts) asked = asked && part.verified;
    return asked;
}

}  // namespace

int WriteChannels(const ChannelsPlan& plan, const ChannelsOptions& o) {
    std::vector<uint64_t> bytes;
    for (const ChannelTake& take : plan.takes)
        bytes.push_back(plan.frames * take.channels.size() * plan.sampleBytes);
    BatchOutcome outcome;
    {
        ProgressBar bar(std::accumulate(bytes.begin(), bytes.end(), uint64_t{0}), o.quiet);
        OutputsProgress progress(bar, bytes);
        outcome = ExtractChannels(plan.source.c_str(), plan.takes,
                                  {.verify = !o.noVerify, .replaceExisting = o.force,
                                   .progress = &progress});
    }
    if (!outcome.outcome.Ok()) return FailOnWrite(outcome.outcome, plan.source);
    std::vector<ChannelFileSummary> files;
    std::vector<std::string> lines;
    for (size_t i = 0; i < outcome.parts.size(); ++i) {
        const WrittenPart& part = outcome.parts[i];
        ChannelFileSummary file{part.path, {}, plan.tracks[i],
                                uint16_t(plan.takes[i].channels.size()), part.endFrame,
                                part.container};
        for (const uint16_t channel : plan.takes[i].channels) file.channels.push_back(channel + 1);
        lines.push_back(ChannelFileLine(file, plan.rate));
        files.push_back(std::move(file));
    }
    PrintChannelSummary(ChannelsJson(plan.source, files, plan.rate,
                                     AllVerified(outcome, !o.noVerify)),
                        lines, o.json, o.quiet);
    return kExitOk;
}

int WriteInterleave(const InterleavePlan& plan, const InterleaveOptions& o) {
    const uint64_t bytes = plan.frames * plan.channels * plan.sampleBytes;
    BatchOutcome outcome;
    {
        ProgressBar bar(bytes, o.quiet);
        OutputsProgress progress(bar, {bytes});
        outcome = InterleaveFiles(plan.output.c_str(), plan.inputs,
                                  {.verify = !o.noVerify, .replaceExisting = o.force,
                                   .progress = &progress});
    }
    if (!outcome.outcome.Ok()) return FailOnWrite(outcome.outcome, plan.output);
    const WrittenPart& part = outcome.parts.front();
    const ChannelFileSummary file{part.path, {}, "", plan.channels, part.endFrame,
                                  part.container};
    PrintChannelSummary(InterleaveJson(o.files, file, plan.rate, AllVerified(outcome, !o.noVerify)),
                        {ChannelFileLine(file, plan.rate)}, o.json, o.quiet);
    return kExitOk;
}
