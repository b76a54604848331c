#pragma once
// The steps of an all-or-nothing write: the run's journal names every output's temporary before
// any is made; each output is finished under its temporary name and read back; then the
// journal commits and all take their names together, so that after a kill at any point the next
// recovery removes them all or finishes placing them all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Progress.h"
#include "wave/WaveInfo.h"
#include "write/JournaledRun.h"
#include "write/OutputPlan.h"
#include "write/PlanWrite.h"
#include "write/TempOutput.h"

struct StagedOutput {
    std::string path;      // the final name
    std::string tempPath;  // its temporary name, planned in the run's journal
    std::unique_ptr<TempOutput> temp;
    Container container = Container::Riff;
    bool verified = false;
    // Kept from writing to finishing: what was written, and what verifying it needs.
    OutputPlan plan;
    std::vector<uint64_t> digests;   // of the sample bytes copied from the inputs (SegmentedHash)
    std::vector<OutputSpan> cloned;  // the sample spans cloned instead, in output order
};

// Plans the temporary name of each output in `run` (a run of ChangeKind::Place, journaled for
// the first output) and starts it. Nothing is created on failure.
WriteOutcome StartStaging(JournaledRun& run, std::vector<StagedOutput>& staged);
// Creates the temporary file output->tempPath (planned by StartStaging) that `plan` will be
// written into, and keeps the plan for finishing, writing nothing: for a writer that fills the
// file itself (the channel writers fill the samples of all their outputs in one pass) and sets
// output->digests.
WriteOutcome CreateStaged(OutputPlan plan, StagedOutput* output);
// CreateStaged, then writes `plan` there, not yet synced. With `verify`, hashes the sample bytes
// as read from the inputs.
WriteOutcome WriteStaged(OutputPlan plan, const std::vector<PlanInput>& inputs, bool verify,
                         ProgressTarget* progress, StagedOutput* output);
// Syncs and closes a written output; with `verify`, compares it, read back through the reader,
// with what was written (VerifyFailed when they differ): the header as planned, the copied
// samples by their segment digests, the cloned ones by the filesystem's extents.
WriteOutcome FinishStaged(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                          bool verify, StagedOutput* output);
// FinishStaged for `count` written outputs from `first`: all of them sent to disk at once, each
// synced, then (with `verify`) read back. The first failure in their order.
WriteOutcome FinishStagedBatch(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                               bool verify, StagedOutput* first, size_t count);
// Puts every staged output of `run` under its name: the journal commits, then the renames. A
// failure before the commit removes them all (Untouched); after it, the outcome says what is on
// disk and the next recovery of the first output's folder finishes the renames.
WriteOutcome PlaceAll(JournaledRun& run, std::vector<StagedOutput>& staged);

// XXH3-64 of `bytes` bytes of `file` from `from`. 1 on success.
int HashRange(const File& file, uint64_t from, uint64_t bytes, uint64_t* digest);
// 1 when the file at `path` reads as an undamaged wave of `container` and `format` whose
// `dataBytes` sample bytes hash to `digest`.
bool RereadMatches(const char* path, const WaveFormat& format, uint64_t dataBytes,
                   Container container, uint64_t digest);

// A test may change a finished output just before it is read back.
using BeforeReread = void (*)(const char* temporaryPath);
void SetBeforeRereadForTest(BeforeReread hook);
