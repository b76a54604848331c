#include "divide/SplitWriter.h"

#include <algorithm>
#include <vector>

#include "platform/File.h"
#include "platform/TempOutput.h"
#include "wave/SpanCopy.h"

namespace {

// Byte span of one output within the source's samples, from the source's own nBlockAlign.
struct Span {
    uint32_t start;
    uint32_t bytes;
};

Span SpanOf(const SplitOutput& output, const WaveFacts& source) {
    const uint32_t align = source.format.nBlockAlign;
    return Span{output.firstFrame * align, (output.endFrame - output.firstFrame) * align};
}

// Refuses, before anything is opened or created, records whose frames run backwards or past
// the samples, an overwrite whose kept part does not start at frame 0, and a fresh output that
// is the source itself under any spelling (it would be replaced while being read).
int OutputsAcceptable(const char* sourcePath, const WaveFacts& source, const SplitOutput* outputs,
                      int outputCount, int overwrite) {
    if (outputCount < 0 || (overwrite && outputCount < 1)) return 0;
    if (overwrite && !outputs[0].discard && outputs[0].firstFrame != 0) return 0;
    const uint64_t align = source.format.nBlockAlign;
    for (int i = 0; i < outputCount; ++i) {
        const SplitOutput& output = outputs[i];
        if (output.discard) continue;
        if (!output.path || output.firstFrame > output.endFrame) return 0;
        if (output.endFrame * align > source.dataSize) return 0;
        const bool fresh = !overwrite || i > 0;
        if (fresh && SameFile(output.path, sourcePath)) return 0;
    }
    return 1;
}

// Writes one output under a temporary name and renames it into place when complete:
// header bytes, the span in pieces, trailing bytes, then the two size fields.
int WriteFreshOutput(ProgressTarget* target, const MappedView& view, const WaveFacts& source,
                     const SplitOutput& output) {
    TempOutput out;
    if (!out.Create(output.path)) return 0;
    File& file = out.Handle();
    const Span span = SpanOf(output, source);
    const uint32_t trailing = source.TrailingBytes();
    const uint64_t samplesEnd = uint64_t{source.dataOffset} + span.bytes;
    file.ReserveSpace(0, samplesEnd + trailing);
    if (!CopyBytes(view, 0, source.dataOffset, file, 0)) return 0;
    const WriteProgress progress(target, output.path, span.bytes);
    progress.At(0);
    const auto afterPiece = [&](uint32_t p) { progress.At(p); };
    if (!CopySpanInPieces(view, uint64_t{source.dataOffset} + span.start, span.bytes, file,
                          source.dataOffset, afterPiece))
        return 0;
    progress.Done();
    if (!CopyBytes(view, source.SamplesEnd(), trailing, file, samplesEnd)) return 0;
    const uint32_t fileSize = static_cast<uint32_t>(samplesEnd + trailing);
    if (!WriteSizeFields(file, source.dataOffset, span.bytes, fileSize - 8)) return 0;
    return out.Commit();
}

// What the in-place cut needs once the view is gone: the trailing bytes, the samples they will
// land on (to put back on failure) and the old size fields.
struct CutPlan {
    uint64_t keptEnd;     // new end of the samples
    uint64_t samplesEnd;  // old end of the samples
    uint32_t fileSize;    // old file size
    uint32_t dataOffset;
    uint32_t newDataSize;
    std::vector<uint8_t> trailing;
    std::vector<uint8_t> displaced;
    uint32_t oldDataSize, oldRiffSize;
};

CutPlan PlanCut(const MappedView& view, const WaveFacts& source, const SplitOutput& first) {
    CutPlan plan;
    plan.newDataSize = SpanOf(first, source).bytes;
    plan.dataOffset = source.dataOffset;
    plan.keptEnd = uint64_t{source.dataOffset} + plan.newDataSize;
    plan.samplesEnd = source.SamplesEnd();
    plan.fileSize = source.fileSize;
    const uint8_t* bytes = view.Data();
    plan.trailing.assign(bytes + plan.samplesEnd, bytes + source.fileSize);
    const uint64_t displacedEnd =
        std::min<uint64_t>(plan.keptEnd + plan.trailing.size(), plan.samplesEnd);
    plan.displaced.assign(bytes + plan.keptEnd, bytes + displacedEnd);
    plan.oldDataSize = LoadLittle32(bytes + source.dataOffset - 4);
    plan.oldRiffSize = LoadLittle32(bytes + 4);
    return plan;
}

// Moves the trailing bytes down to the new end of the samples, rewrites the size fields and
// cuts. The order keeps every byte of the result on disk at every moment: when the new place
// overlaps the old one, a copy is first appended past the end and synced; then the bytes go to
// their new place, synced; then the size fields, synced; only then the cut.
int MoveTrailingAndCut(File& source, const CutPlan& plan) {
    const uint32_t count = static_cast<uint32_t>(plan.trailing.size());
    const uint8_t* trailing = plan.trailing.data();
    if (count > 0 && plan.keptEnd != plan.samplesEnd) {
        if (plan.samplesEnd - plan.keptEnd < count &&
            (!source.WriteAt(plan.fileSize, trailing, count) || !source.Sync()))
            return 0;
        if (!source.WriteAt(plan.keptEnd, trailing, count) || !source.Sync()) return 0;
    }
    const uint64_t newSize = plan.keptEnd + count;
    if (!WriteSizeFields(source, plan.dataOffset, plan.newDataSize,
                         static_cast<uint32_t>(newSize - 8)) ||
        !source.Sync())
        return 0;
    return source.Seek(newSize) && source.CutHere() ? 1 : 0;
}

// Puts the source back as it was before MoveTrailingAndCut began (which failed before its cut).
void RestoreSource(File& source, const CutPlan& plan) {
    const uint32_t displaced = static_cast<uint32_t>(plan.displaced.size());
    const uint32_t trailing = static_cast<uint32_t>(plan.trailing.size());
    if (displaced) source.WriteAt(plan.keptEnd, plan.displaced.data(), displaced);
    if (trailing) source.WriteAt(plan.samplesEnd, plan.trailing.data(), trailing);
    WriteSizeFields(source, plan.dataOffset, plan.oldDataSize, plan.oldRiffSize);
    if (source.Seek(plan.fileSize)) source.CutHere();
    source.Sync();
}

// Cuts the source down to the first output and renames it to the first output's path (over a
// file of that name) when the names differ.
int CutSourceInPlace(File& source, MappedView& view, const WaveFacts& facts,
                     const SplitOutput& first, const char* sourcePath) {
    const CutPlan plan = PlanCut(view, facts, first);
    view.Unmap();
    if (!MoveTrailingAndCut(source, plan)) {
        RestoreSource(source, plan);
        return 0;
    }
    if (!source.Sync()) return 0;
    source.Close();
    if (ComparePathsNoCase(first.path, sourcePath) == 0) return 1;
    return MovePath(sourcePath, first.path) && SyncParentFolder(first.path) ? 1 : 0;
}

}  // namespace

int SplitWave(ProgressTarget* progressWindow, const char* sourcePath, SplitOutput* outputs,
              int outputCount, int overwrite) {
    WaveFacts facts;
    if (!ReadWaveFacts(sourcePath, &facts)) return 0;
    if (!OutputsAcceptable(sourcePath, facts, outputs, outputCount, overwrite)) return 0;
    File source = File::OpenExclusive(sourcePath, overwrite != 0);
    if (!source.IsOpen()) return 0;
    MappedView view = MappedView::Map(source);
    if (!ViewMatches(view, facts)) return 0;
    for (int i = overwrite ? 1 : 0; i < outputCount; ++i) {
        if (!outputs[i].discard && !WriteFreshOutput(progressWindow, view, facts, outputs[i]))
            return 0;
    }
    if (!overwrite) return 1;
    const SplitOutput& first = outputs[0];
    if (first.discard) {
        view.Unmap();
        source.Close();
        return DeletePath(sourcePath) && SyncParentFolder(sourcePath) ? 1 : 0;
    }
    // A fresh part written where the cut source is to be renamed would be replaced by it.
    for (int i = 1; i < outputCount; ++i) {
        if (!outputs[i].discard && SameFile(outputs[i].path, first.path)) return 0;
    }
    return CutSourceInPlace(source, view, facts, first, sourcePath);
}
