#pragma once
// The planned outputs of the channel writers (write/ChannelPlans.h), staged as the batch writers
// stage theirs (write/BatchStaging.h): each written under a temporary name beside its path (the
// plan's header and trailing chunks, its samples from one pass over the inputs by
// write/ChannelCopy.h, any MD5 chunk filled), then synced and, with `verify`, read back through
// the reader and compared with the hash of its sample bytes as they were read. PlaceAll then
// gives them their names. Runs on the calling thread.
#include <vector>

#include "platform/Progress.h"
#include "write/BatchStaging.h"
#include "write/ChannelPlans.h"

struct ChannelOptions {
    bool verify = true;            // hash each output's samples as read; reread and compare it
    bool replaceExisting = false;  // an existing file under an output's name may be replaced
    ProgressTarget* progress = nullptr;  // Post(output path, 0…256) per output
};

// Stages plans[i] as staged[i], whose path the caller has set; `inputs` and `facts` are the
// inputs the plans' channels come from. Written, or the first failure (the temporaries are then
// removed with `staged`).
WriteOutcome StageChannelOutputs(const std::vector<PlanInput>& inputs,
                                 const std::vector<InputFacts>& facts,
                                 std::vector<ChannelPlan> plans, const ChannelOptions& options,
                                 std::vector<StagedOutput>& staged);
