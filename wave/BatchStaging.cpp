#include "wave/BatchStaging.h"

#include <xxhash.h>

#include <cstring>

namespace {

BeforeReread beforeReread = nullptr;

class SampleHash : public ByteObserver {
public:
    SampleHash() : state_(XXH3_createState()) { XXH3_64bits_reset(state_); }
    ~SampleHash() override { XXH3_freeState(state_); }
    SampleHash(const SampleHash&) = delete;
    SampleHash& operator=(const SampleHash&) = delete;
    void See(const uint8_t* bytes, uint32_t count) override {
        XXH3_64bits_update(state_, bytes, count);
    }
    uint64_t Digest() const { return XXH3_64bits_digest(state_); }

private:
    XXH3_state_t* state_;
};

struct Replaced {
    size_t index;
    std::string backup;  // a second name of the file that was there ("" when none)
};

// Takes the placed outputs away again and puts back what they replaced.
void UndoPlacing(const std::vector<StagedOutput>& staged, const std::vector<Replaced>& placed) {
    for (const Replaced& entry : placed) {
        const char* path = staged[entry.index].path.c_str();
        if (entry.backup.empty())
            DeletePath(path);
        else
            MovePath(entry.backup.c_str(), path);
        SyncParentFolder(path);
    }
}

}  // namespace

void SetBeforeRereadForTest(BeforeReread hook) { beforeReread = hook; }

int HashRange(const File& file, uint64_t from, uint64_t bytes, uint64_t* digest) {
    SampleHash hash;
    if (!ScanRange(file, from, bytes, hash)) return 0;
    *digest = hash.Digest();
    return 1;
}

int HashSamplesOf(const std::vector<PlanInput>& inputs, const std::vector<WaveFacts>& facts,
                  uint64_t* digest) {
    SampleHash hash;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!ScanRange(*inputs[i].file, facts[i].dataOffset, facts[i].dataSize, hash)) return 0;
    }
    *digest = hash.Digest();
    return 1;
}

bool RereadMatches(const char* path, const WaveFormat& format, uint64_t dataBytes,
                   Container container, uint64_t digest) {
    WaveInfo info;
    if (ReadWaveInfo(path, &info) != WaveReadResult::Read || info.damage != DataDamage::None ||
        info.container != container || info.dataSize != dataBytes ||
        std::memcmp(&info.format, &format, sizeof format) != 0)
        return false;
    const File file = File::OpenShared(path);
    uint64_t reread = 0;
    return file.IsOpen() && HashRange(file, info.dataOffset, dataBytes, &reread) &&
           reread == digest;
}

WriteOutcome StageOutput(const OutputPlan& plan, const std::vector<PlanInput>& inputs,
                         const WaveFormat& format, bool verify, ProgressTarget* progress,
                         StagedOutput* output) {
    const char* path = output->path.c_str();
    output->temp = std::make_unique<TempOutput>();
    TempOutput& temp = *output->temp;
    if (!temp.Create(path)) return OutputFailure(path);
    SampleHash hash;
    const WriteOutcome written =
        WritePlan(plan, inputs, temp.Handle(), path, progress, verify ? &hash : nullptr);
    if (!written.Ok()) return written;
    if (!temp.Finish()) return OutputFailure(path);
    output->container = plan.header.container;
    if (!verify) return written;
    if (beforeReread) beforeReread(temp.TempPath().c_str());
    if (!RereadMatches(temp.TempPath().c_str(), format, plan.header.layout.dataBytes,
                       plan.header.container, hash.Digest()))
        return Outcome(WriteResult::VerifyFailed, path);
    output->verified = true;
    return written;
}

WriteOutcome PlaceAll(std::vector<StagedOutput>& staged) {
    std::vector<Replaced> placed;
    for (size_t i = 0; i < staged.size(); ++i) {
        const char* path = staged[i].path.c_str();
        Replaced entry{i, ""};
        // Where no second name can be made (a filesystem without links), the replacement
        // cannot be taken back.
        if (PathExists(path)) LinkUnderTemporaryName(path, path, &entry.backup);
        if (!staged[i].temp->Place()) {
            const WriteOutcome failed = OutputFailure(path);
            if (!entry.backup.empty()) DeletePath(entry.backup.c_str());
            UndoPlacing(staged, placed);
            return failed;
        }
        placed.push_back(entry);
    }
    for (const Replaced& entry : placed) {
        if (!entry.backup.empty()) DeletePath(entry.backup.c_str());
    }
    if (!placed.empty()) SyncParentFolder(staged[placed.back().index].path.c_str());
    return Outcome(WriteResult::Written);
}
