#include "write/BatchStaging.h"

#include <cstring>

#include "platform/Clone.h"
#include "platform/Interrupts.h"
#include "write/SampleHash.h"

namespace {

BeforeReread beforeReread = nullptr;

}  // namespace

void SetBeforeRereadForTest(BeforeReread hook) { beforeReread = hook; }

int HashRange(const File& file, uint64_t from, uint64_t bytes, uint64_t* digest) {
    SampleHash hash;
    if (!ScanRange(file, from, bytes, hash)) return 0;
    *digest = hash.Digest();
    return 1;
}

namespace {

// 1 when the file at `path` reads as an undamaged wave of `container` and `format` with
// `dataBytes` sample bytes.
bool ReadsAsWritten(const char* path, const WaveFormat& format, uint64_t dataBytes,
                    Container container, WaveInfo* info) {
    return ReadWaveInfo(path, info) == WaveReadResult::Read && info->damage == DataDamage::None &&
           info->container == container && info->dataSize == dataBytes &&
           std::memcmp(&info->format, &format, sizeof format) == 0;
}

// A cloned span holds its input's bytes: the filesystem shows the output's blocks to be the
// input's own, which proves them without a read; where it cannot tell, both are read and hashed.
bool CloneHolds(const File& input, const OutputSpan& span, const File& out) {
    if (SharesBlocks(input, span.from, out, span.at, span.bytes)) return true;
    uint64_t inputDigest = 0, outputDigest = 0;
    return HashRange(input, span.from, span.bytes, &inputDigest) &&
           HashRange(out, span.at, span.bytes, &outputDigest) && inputDigest == outputDigest;
}

// The output's samples, [dataOffset, dataOffset + dataBytes), read back: the bytes between the
// cloned spans (in output order) go to `hash`, and each cloned span holds its input's bytes.
bool SamplesMatch(const File& out, uint64_t dataOffset, uint64_t dataBytes,
                  const std::vector<OutputSpan>& cloned, const std::vector<PlanInput>& inputs,
                  ByteObserver& hash) {
    const uint64_t end = dataOffset + dataBytes;
    uint64_t at = dataOffset;
    for (const OutputSpan& span : cloned) {
        if (span.at < at || span.bytes > end - span.at || !ScanRange(out, at, span.at - at, hash) ||
            !CloneHolds(*inputs[span.input].file, span, out))
            return false;
        at = span.at + span.bytes;
    }
    return ScanRange(out, at, end - at, hash);
}

}  // namespace

bool RereadMatches(const char* path, const WaveFormat& format, uint64_t dataBytes,
                   Container container, uint64_t digest) {
    WaveInfo info;
    if (!ReadsAsWritten(path, format, dataBytes, container, &info)) return false;
    const File file = File::OpenShared(path);
    SampleHash hash;
    return file.IsOpen() && SamplesMatch(file, info.dataOffset, dataBytes, {}, {}, hash) &&
           hash.Digest() == digest;
}

namespace {

// The part of reading an output back that is not its copied samples: the header as `plan`
// describes, and each cloned span. With nothing cloned, *copied gets the samples left to compare
// by their segments, in `file`, opened here; else they were compared here already.
bool HeaderAndClonesMatch(const char* path, const OutputPlan& plan, const WaveFormat& format,
                          const std::vector<PlanInput>& inputs,
                          const std::vector<OutputSpan>& cloned,
                          const std::vector<uint64_t>& digests, File* file,
                          SegmentedRange* copied) {
    const OutputLayout& layout = plan.header.layout;
    WaveInfo info;
    if (!ReadsAsWritten(path, format, layout.dataBytes, plan.header.container, &info) ||
        info.dataOffset != layout.dataOffset)
        return false;
    *file = File::OpenShared(path);
    if (!file->IsOpen()) return false;
    *copied = SegmentedRange{file, layout.dataOffset, layout.dataBytes, &digests};
    if (cloned.empty()) return true;
    copied->file = nullptr;
    SegmentedHash hash;
    return SamplesMatch(*file, layout.dataOffset, layout.dataBytes, cloned, inputs, hash) &&
           hash.Digests() == digests;
}

}  // namespace

WriteOutcome CreateStaged(OutputPlan plan, StagedOutput* output) {
    output->plan = std::move(plan);
    output->container = output->plan.header.container;
    output->temp = std::make_unique<TempOutput>();
    return output->temp->Create(output->tempPath) ? Outcome(WriteResult::Written)
                                                  : OutputFailure(output->path.c_str());
}

WriteOutcome WriteStaged(OutputPlan plan, const std::vector<PlanInput>& inputs, bool verify,
                         ProgressTarget* progress, StagedOutput* output) {
    const WriteOutcome created = CreateStaged(std::move(plan), output);
    if (!created.Ok()) return created;
    const char* path = output->path.c_str();
    const StoppableWork stoppable;
    SegmentedHash hash;
    File& out = output->temp->Handle();
    const WriteOutcome written = WritePlan(output->plan, inputs, out, path, progress,
                                           verify ? &hash : nullptr, &output->cloned);
    output->digests = hash.Digests();
    // The disk starts on it while the next outputs are written: their batch's sync then finds
    // little left to write.
    if (written.Ok()) out.StartWriteback(0, output->plan.header.layout.Total());
    return written;
}

namespace {

// A read back that did not match, or that a signal stopped.
WriteOutcome NotVerified(const std::string& path) {
    return Outcome(StopRequested() ? WriteResult::Interrupted : WriteResult::VerifyFailed,
                   path.c_str());
}

WriteOutcome SyncStaged(StagedOutput* output) {
    return output->temp->Finish() ? Outcome(WriteResult::Written)
                                  : OutputFailure(output->path.c_str());
}

// Reads back `count` synced outputs from `first`: their headers and clones one by one, then the
// copied samples of all of them together on a few threads.
WriteOutcome VerifyStaged(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                          StagedOutput* first, size_t count) {
    std::vector<File> files(count);
    std::vector<SegmentedRange> ranges;
    std::vector<size_t> owners;
    for (size_t i = 0; i < count; ++i) {
        StagedOutput& output = first[i];
        const std::string& temporary = output.temp->TempPath();
        if (beforeReread) beforeReread(temporary.c_str());
        SegmentedRange copied;
        if (!HeaderAndClonesMatch(temporary.c_str(), output.plan, format, inputs, output.cloned,
                                  output.digests, &files[i], &copied))
            return NotVerified(output.path);
        if (!copied.file) continue;
        ranges.push_back(copied);
        owners.push_back(i);
    }
    const size_t mismatch = FirstMismatch(ranges);
    if (mismatch < ranges.size())
        return NotVerified(first[owners[mismatch]].path);
    for (size_t i = 0; i < count; ++i) first[i].verified = true;
    return Outcome(WriteResult::Written);
}

}  // namespace

WriteOutcome FinishStaged(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                          bool verify, StagedOutput* output) {
    const StoppableWork stoppable;
    const WriteOutcome synced = SyncStaged(output);
    return synced.Ok() && verify ? VerifyStaged(inputs, format, output, 1) : synced;
}

WriteOutcome FinishStagedBatch(const std::vector<PlanInput>& inputs, const WaveFormat& format,
                               bool verify, StagedOutput* first, size_t count) {
    if (count == 0) return Outcome(WriteResult::Written);
    const StoppableWork stoppable;
    // Every output's last bytes go to disk together and are waited for before the first sync, so
    // that the disk drains the batch once and one journal commit makes all of it durable; the
    // filesystem's other files are none of the batch's business.
    for (size_t i = 0; i < count; ++i)
        first[i].temp->Handle().StartWriteback(0, first[i].plan.Total());
    for (size_t i = 0; i < count; ++i)
        first[i].temp->Handle().WaitForWriteback(0, first[i].plan.Total());
    for (size_t i = 0; i < count; ++i) {
        const WriteOutcome synced = SyncStaged(first + i);
        if (!synced.Ok()) return synced;
    }
    return verify ? VerifyStaged(inputs, format, first, count) : Outcome(WriteResult::Written);
}

WriteOutcome StartStaging(JournaledRun& run, std::vector<StagedOutput>& staged) {
    for (size_t i = 0; i < staged.size(); ++i) {
        if (!run.PlanPart(staged[i].path)) return OutputFailure(staged[i].path.c_str());
        staged[i].tempPath = run.TempPathOf(i);
    }
    return run.Start(JournalState::Staging);
}

WriteOutcome PlaceAll(JournaledRun& run, std::vector<StagedOutput>& staged) {
    std::vector<TempOutput*> temps;
    for (StagedOutput& output : staged) temps.push_back(output.temp.get());
    Aftermath left = Aftermath::Untouched;
    if (!run.Commit(JournalState::Staging, JournalState::Committed, temps, {}, &left))
        return run.Left(OutputFailure(run.JournalPath().c_str()), left);
    return run.PlaceNames();
}
