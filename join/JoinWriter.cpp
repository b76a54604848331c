#include "join/JoinWriter.h"

#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/TempOutput.h"
#include "wave/SpanCopy.h"

namespace {

// The two inputs and the joined file's size, in bytes.
struct JoinPlan {
    WaveFacts first, second;
    uint64_t samplesEnd1;  // end of the first file's samples: where the second's go
    uint64_t total;        // size of the joined file
};

// Reads both layouts; refuses formats that differ in any of their 16 bytes, a data chunk that
// claims more than its file holds, and a joined file too big for the 32-bit size fields.
int PlanJoin(const char* firstPath, const char* secondPath, JoinPlan* plan) {
    if (!ReadWaveFacts(firstPath, &plan->first) || !ReadWaveFacts(secondPath, &plan->second))
        return 0;
    if (std::memcmp(&plan->first.format, &plan->second.format, sizeof(WaveFormat)) != 0) return 0;
    plan->samplesEnd1 = plan->first.SamplesEnd();
    plan->total = uint64_t{plan->first.fileSize} + plan->second.dataSize;
    return plan->total <= UINT32_MAX ? 1 : 0;
}

// Opens an input without sharing and maps it whole; refuses one that changed since its layout
// was read.
int OpenInput(const char* path, const WaveFacts& facts, bool writable, File* file,
              MappedView* view) {
    *file = File::OpenExclusive(path, writable);
    if (!file->IsOpen()) return 0;
    *view = MappedView::Map(*file);
    return ViewMatches(*view, facts);
}

int CopySecondSamples(const JoinPlan& plan, const MappedView& second, File& out,
                      const WriteProgress& progress) {
    const uint64_t at = plan.samplesEnd1;
    const auto afterPiece = [&](uint32_t p) { progress.At(at + p); };
    if (!CopySpanInPieces(second, plan.second.dataOffset, plan.second.dataSize, out, at,
                          afterPiece))
        return 0;
    progress.At(at + plan.second.dataSize);
    return 1;
}

// Normal mode: a new file from the first file's header and samples, the second file's samples
// and the first file's trailing bytes, put in place by a rename when complete. The first file
// is closed before the second is opened, so both may be the same file.
int JoinFresh(const char* outputPath, const char* firstPath, const char* secondPath,
              const JoinPlan& plan, const WriteProgress& progress) {
    const WaveFacts& first = plan.first;
    File input;
    MappedView view;
    if (!OpenInput(firstPath, first, false, &input, &view)) return 0;
    TempOutput out;
    if (!out.Create(outputPath)) return 0;
    File& file = out.Handle();
    file.ReserveSpace(0, plan.total);
    if (!CopyBytes(view, 0, first.dataOffset, file, 0)) return 0;
    progress.At(first.dataOffset);
    const auto afterPiece = [&](uint32_t p) { progress.At(uint64_t{first.dataOffset} + p); };
    if (!CopySpanInPieces(view, first.dataOffset, first.dataSize, file, first.dataOffset,
                          afterPiece))
        return 0;
    const std::vector<uint8_t> trailing(view.Data() + plan.samplesEnd1,
                                        view.Data() + first.fileSize);
    view.Unmap();
    input.Close();
    progress.At(plan.samplesEnd1);
    if (!OpenInput(secondPath, plan.second, false, &input, &view)) return 0;
    if (!CopySecondSamples(plan, view, file, progress)) return 0;
    const uint64_t trailingAt = plan.samplesEnd1 + plan.second.dataSize;
    if (!trailing.empty() && !file.WriteAt(trailingAt, trailing.data(), trailing.size())) return 0;
    progress.Done();
    if (!WriteSizeFields(file, first.dataOffset, first.dataSize + plan.second.dataSize,
                         static_cast<uint32_t>(plan.total - 8)))
        return 0;
    return out.Commit();
}

// What an in-place join must be able to put back: the first file's trailing bytes and sizes.
struct FirstFileState {
    std::vector<uint8_t> trailing;
    uint32_t dataSize, riffSize;
};

// Extends the first file in place. The order keeps every byte on disk at every moment (the
// second file is only read): the saved trailing bytes go to their new place first — after an
// extra copy past the new end when the new place overlaps the old one — and are synced; then
// the second file's samples over the old trailing area, synced; then the size fields, synced;
// last the cut of the extra copy.
int ExtendInPlace(File& file, const MappedView& second, const JoinPlan& plan,
                  const FirstFileState& saved, const WriteProgress& progress) {
    const uint32_t count = static_cast<uint32_t>(saved.trailing.size());
    const uint64_t trailingAt = plan.samplesEnd1 + plan.second.dataSize;
    const bool overlaps = plan.second.dataSize > 0 && plan.second.dataSize < count;
    // The trailing bytes go far out first; blocks for the gap they leave are taken now, so that
    // the samples fill one allocation rather than splitting a hole.
    file.ReserveSpace(plan.first.fileSize, plan.total - plan.first.fileSize);
    if (count > 0 && plan.second.dataSize > 0) {
        if (overlaps && (!file.WriteAt(plan.total, saved.trailing.data(), count) || !file.Sync()))
            return 0;
        if (!file.WriteAt(trailingAt, saved.trailing.data(), count) || !file.Sync()) return 0;
    }
    if (!CopySecondSamples(plan, second, file, progress) || !file.Sync()) return 0;
    progress.Done();
    if (!WriteSizeFields(file, plan.first.dataOffset, plan.first.dataSize + plan.second.dataSize,
                         static_cast<uint32_t>(plan.total - 8)) ||
        !file.Sync())
        return 0;
    if (overlaps && (!file.Seek(plan.total) || !file.CutHere() || !file.Sync())) return 0;
    return 1;
}

// Puts the first file back as it was: its old end, its trailing bytes, its sizes.
void RestoreFirstFile(File& file, const JoinPlan& plan, const FirstFileState& saved) {
    if (file.Seek(plan.first.fileSize)) file.CutHere();
    if (!saved.trailing.empty())
        file.WriteAt(plan.samplesEnd1, saved.trailing.data(), saved.trailing.size());
    WriteSizeFields(file, plan.first.dataOffset, saved.dataSize, saved.riffSize);
    file.Sync();
}

// Overwrite mode: the first file grows by the second file's samples; on any failure it is put
// back as it was.
int JoinInPlace(const char* firstPath, const char* secondPath, const JoinPlan& plan,
                const WriteProgress& progress) {
    File file;
    MappedView view;
    if (!OpenInput(firstPath, plan.first, true, &file, &view)) return 0;
    const uint8_t* bytes = view.Data();
    FirstFileState saved{
        std::vector<uint8_t>(bytes + plan.samplesEnd1, bytes + plan.first.fileSize),
        LoadLittle32(bytes + plan.first.dataOffset - 4), LoadLittle32(bytes + 4)};
    view.Unmap();
    progress.At(plan.samplesEnd1);
    File second;
    if (!OpenInput(secondPath, plan.second, false, &second, &view)) return 0;
    if (ExtendInPlace(file, view, plan, saved, progress)) return 1;
    RestoreFirstFile(file, plan, saved);
    return 0;
}

}  // namespace

int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite) {
    JoinPlan plan;
    if (!PlanJoin(firstPath, secondPath, &plan)) return 0;
    // An output that is one of the inputs would be replaced while it is read. In overwrite
    // mode the first file is the output and must not also be the second input.
    if (overwrite ? SameFile(firstPath, secondPath)
                  : SameFile(outputPath, firstPath) || SameFile(outputPath, secondPath))
        return 0;
    const WriteProgress progress(progressWindow, outputPath, plan.total);
    progress.At(0);
    return overwrite ? JoinInPlace(firstPath, secondPath, plan, progress)
                     : JoinFresh(outputPath, firstPath, secondPath, plan, progress);
}
