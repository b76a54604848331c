#include "write/InPlaceCut.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/Interrupts.h"
#include "platform/PathText.h"
#include "write/InPlaceChange.h"
#include "write/JournalBinding.h"
#include "write/SampleHash.h"
#include "write/WriteResult.h"

namespace {

BeforeCutReread beforeCutReread = nullptr;

// The journal record of the cut to `header`. While the trailing bytes move onto a place that
// overlaps their own, a whole copy of them lies past both ends; new trailing bytes are first
// written there too, so that the cut finishes them as it finishes a move. 0 when the header
// cannot be read.
int PlanCut(const File& source, const InputFacts& facts, const OutputHeader& header,
            const std::vector<uint8_t>* newTrailing, InPlaceRecord* record) {
    InPlaceRecord& r = *record;
    const OutputLayout& layout = header.layout;
    r.newHeader = header.patches;
    if (!ReadPatchedBytes(source, r.newHeader, &r.oldHeader)) return 0;
    r.oldFileSize = facts.fileSize;
    r.newFileSize = layout.Total();
    r.dataOffset = facts.dataOffset;
    r.oldDataSize = facts.dataSize;
    r.newDataSize = layout.dataBytes;
    r.oldTrailingFrom = facts.trailingFrom;
    r.trailingTo = layout.TrailingAt();
    r.trailingBytes = layout.trailingBytes;
    if (newTrailing) {
        r.trailingFrom = r.savedAt = std::max(r.oldFileSize, r.newFileSize);
    } else {
        r.trailingFrom = facts.trailingFrom;
        const bool overlaps = r.trailingBytes > 0 && r.trailingTo != r.trailingFrom &&
                              r.trailingTo < r.trailingFrom + r.trailingBytes &&
                              r.trailingFrom < r.trailingTo + r.trailingBytes;
        r.savedAt = overlaps ? std::max(r.oldFileSize, r.newFileSize) : r.trailingFrom;
    }
    return BindToFile(source, newTrailing, &r);
}

// Puts a whole copy of the trailing bytes the cut moves at savedAt, synced: the new ones, or the
// source's own.
int SaveCutTrailingBytes(File& source, const InPlaceRecord& r,
                         const std::vector<uint8_t>* newTrailing) {
    const StoppableWork stoppable;
    if (!newTrailing) return SaveTrailingBytes(source, r);
    return (newTrailing->empty() ||
            source.WriteAt(r.savedAt, newTrailing->data(), uint32_t(newTrailing->size()))) &&
           source.Sync();
}

// 1 when every byte the patches write reads back as the last patch over it wrote it.
bool HoldsPatches(const File& file, const std::vector<HeaderPatch>& patches) {
    std::map<uint64_t, uint8_t> expected;
    for (const HeaderPatch& patch : patches)
        for (size_t i = 0; i < patch.bytes.size(); ++i) expected[patch.at + i] = patch.bytes[i];
    std::vector<uint8_t> now;
    for (const HeaderPatch& patch : patches) {
        now.resize(patch.bytes.size());
        if (!now.empty() && !file.ReadAt(patch.at, now.data(), uint32_t(now.size()))) return false;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != expected[patch.at + i]) return false;
    }
    return true;
}

// 1 when the open file is the one `r` cut, of its new size, with the bytes the cut wrote.
bool HoldsCut(const File& file, const InPlaceRecord& r) {
    FileStamp stamp;
    uint8_t pad = 0;
    SampleHash trailing;
    return file.Stamp(&stamp) && stamp.device == r.device && stamp.inode == r.inode &&
           stamp.size == r.newFileSize && HoldsPatches(file, r.newHeader) &&
           (r.newDataSize % 2 == 0 || (file.ReadAt(r.dataOffset + r.newDataSize, &pad, 1) &&
                                       pad == 0)) &&
           ScanRange(file, r.trailingTo, r.newFileSize - r.trailingTo, trailing) &&
           trailing.Digest() == r.newTrailingDigest;
}

}  // namespace

void SetBeforeCutRereadForTest(BeforeCutReread hook) { beforeCutReread = hook; }

WriteOutcome InPlaceCut::Begin(File& source, const char* sourcePath, const InputFacts& facts,
                               const OutputHeader& header,
                               const std::vector<uint8_t>* newTrailing, const char* firstPath,
                               const std::vector<std::string>& partPaths) {
    source_ = &source;
    sourcePath_ = sourcePath;
    newTrailing_ = newTrailing;
    run_ = std::make_unique<JournaledRun>(JournalPathOf(sourcePath), ChangeKind::Cut);
    InPlaceRecord& r = run_->Record();
    r.fileName = NameOf(sourcePath);
    if (!PlanCut(source, facts, header, newTrailing, &r)) return InputFailure(sourcePath);
    needsCopy_ = newTrailing || r.savedAt != r.trailingFrom;
    for (const std::string& path : partPaths)
        if (!run_->PlanPart(path)) return OutputFailure(path.c_str());
    // The rename to the first output's path (over a file of that name) is made sure of first,
    // through a second name of the source beside it.
    const bool moves = !SamePath(firstPath, sourcePath);
    if (moves && !run_->PlanMove(sourcePath, firstPath)) return OutputFailure(firstPath);
    const WriteOutcome started = run_->Start(JournalState::Staging);
    if (!started.Ok()) return started;
    if (moves && !run_->MakeMoveLink(sourcePath)) {
        const WriteOutcome failed = OutputFailure(firstPath);
        return run_->Left(failed, run_->Drop());
    }
    return started;
}

WriteOutcome InPlaceCut::Finish(const std::vector<TempOutput*>& parts) {
    File& source = *source_;
    const InPlaceRecord& r = run_->Record();
    JournalState before = JournalState::Staging;
    if (needsCopy_) {
        before = JournalState::Prepared;
        if (!run_->SetState(before) || !SaveCutTrailingBytes(source, r, newTrailing_)) {
            const WriteOutcome failed = OutputFailure(sourcePath_.c_str());
            return run_->Left(failed, UndoCut(source, r) ? run_->Drop() : Aftermath::Undoing);
        }
    }
    Aftermath left = Aftermath::Untouched;
    if (!run_->Commit(before, JournalState::Saved, parts, [&] { return UndoCut(source, r); },
                      &left))
        return run_->Left(OutputFailure(sourcePath_.c_str()), left);
    // From here on the change is finished, now or by the recovery at the next open.
    if (!FinishCut(source, r))
        return run_->Left(OutputFailure(sourcePath_.c_str()), Aftermath::Finishing);
    return run_->PlaceNames();
}

bool InPlaceCut::WroteWhatWasPlanned(const char* path, const WaveFormat& format) const {
    if (beforeCutReread) beforeCutReread(path);
    const InPlaceRecord& r = run_->Record();
    WaveInfo info;
    if (ReadWaveInfo(path, &info) != WaveReadResult::Read || info.damage != DataDamage::None ||
        info.dataOffset != r.dataOffset || info.dataSize != r.newDataSize ||
        std::memcmp(&info.format, &format, sizeof format) != 0)
        return false;
    const File file = File::OpenShared(path);
    return file.IsOpen() && HoldsCut(file, r);
}
