#include "divide/SplitWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/TempOutput.h"
#include "wave/InPlaceChange.h"
#include "wave/OutputHeader.h"
#include "wave/SpanCopy.h"
#include "wave/WriterInput.h"

namespace {

// Byte span of one output within the source's samples, from the source's own nBlockAlign.
struct Span {
    uint64_t start;
    uint64_t bytes;
};

Span SpanOf(const SplitOutput& output, const WaveFacts& source) {
    const uint64_t align = source.format.nBlockAlign;
    return Span{output.firstFrame * align, (uint64_t{output.endFrame} - output.firstFrame) * align};
}

// Refuses, before anything is created, records whose frames run backwards or past the samples,
// an overwrite whose kept part does not start at frame 0, an output in a missing folder or that
// is a folder, and a fresh output that is the source itself under any spelling (it would be
// replaced while being read) or where the cut source is to be renamed.
WriteOutcome CheckOutputs(const char* sourcePath, const WaveFacts& source,
                          const SplitOutput* outputs, int outputCount, bool overwrite) {
    if (outputCount < 0 || (overwrite && outputCount < 1) || (outputCount > 0 && !outputs))
        return Outcome(WriteResult::BadRequest);
    if (overwrite && !outputs[0].discard && outputs[0].firstFrame != 0)
        return Outcome(WriteResult::BadRequest, outputs[0].path);
    const bool cutKept = overwrite && !outputs[0].discard;
    for (int i = 0; i < outputCount; ++i) {
        const SplitOutput& output = outputs[i];
        if (output.discard) continue;
        if (!output.path || output.firstFrame > output.endFrame ||
            SpanOf(output, source).start + SpanOf(output, source).bytes > source.dataSize ||
            IsFolder(output.path))
            return Outcome(WriteResult::BadRequest, output.path);
        if (!IsFolder(ParentFolderOf(output.path).c_str()))
            return Outcome(WriteResult::FolderMissing, output.path);
        const bool fresh = !overwrite || i > 0;
        if (fresh && SameFile(output.path, sourcePath))
            return Outcome(WriteResult::OutputIsInput, output.path);
        if (fresh && cutKept && SamePath(output.path, outputs[0].path))
            return Outcome(WriteResult::BadRequest, output.path);
    }
    return Outcome(WriteResult::Written);
}

// Writes one part into a temporary output beside its path, finished and synced but not yet
// under its name: header bytes, the span in pieces, its pad byte, the trailing bytes, the sizes.
WriteOutcome WritePart(ProgressTarget* target, const File& source, const char* sourcePath,
                       const WaveFacts& facts, const SplitOutput& output, TempOutput* out) {
    if (!out->Create(output.path)) return OutputFailure(output.path);
    File& file = out->Handle();
    const Span span = SpanOf(output, facts);
    const OutputHeader header = PlanOutputHeader(facts, span.bytes);
    const OutputLayout& layout = header.layout;
    file.ReserveSpace(0, layout.Total());
    if (!CopyHeaderBytes(source, facts, header, file)) return CopyFailure(sourcePath, output.path);
    const WriteProgress progress(target, output.path, span.bytes);
    progress.At(0);
    const auto afterPiece = [&](uint64_t p) { progress.At(p); };
    if (!CopySpanInPieces(source, facts.dataOffset + span.start, span.bytes, file,
                          layout.dataOffset, afterPiece))
        return CopyFailure(sourcePath, output.path);
    progress.Done();
    if (!CopyRange(source, facts.trailingFrom, file, layout.TrailingAt(), layout.trailingBytes) ||
        !WritePadAndHeader(file, layout, header.patches))
        return CopyFailure(sourcePath, output.path);
    if (!out->Finish()) return OutputFailure(output.path);
    return Outcome(WriteResult::Written);
}

// The journal record of cutting the source down to `keptBytes` of samples (an RF64 source
// becomes RIFF when the rest fits). While the trailing bytes move onto a place that overlaps
// their own, a whole copy of them lies past both ends. 0 when the header cannot be read.
int PlanCut(const File& source, const char* sourcePath, const WaveFacts& facts,
            uint64_t keptBytes, InPlaceRecord* record) {
    InPlaceRecord& r = *record;
    FileStamp stamp;
    source.Stamp(&stamp);
    // Never wider than the source: a cut needs no inserted ds64.
    const OutputHeader header = PlanOutputHeader(facts, keptBytes, false);
    const OutputLayout& layout = header.layout;
    r.newHeader = header.patches;
    if (!ReadPatchedBytes(source, r.newHeader, &r.oldHeader)) return 0;
    r.kind = ChangeKind::Cut;
    r.device = stamp.device;
    r.inode = stamp.inode;
    r.oldFileSize = facts.fileSize;
    r.newFileSize = layout.Total();
    r.dataOffset = facts.dataOffset;
    r.oldDataSize = facts.dataSize;
    r.newDataSize = keptBytes;
    r.trailingFrom = facts.trailingFrom;
    r.trailingTo = layout.TrailingAt();
    r.trailingBytes = layout.trailingBytes;
    const bool overlaps = r.trailingBytes > 0 && r.trailingTo != r.trailingFrom &&
                          r.trailingTo < r.trailingFrom + r.trailingBytes &&
                          r.trailingFrom < r.trailingTo + r.trailingBytes;
    r.savedAt = overlaps ? std::max(r.oldFileSize, r.newFileSize) : r.trailingFrom;
    r.filePath = sourcePath;
    r.finalPath = sourcePath;
    return 1;
}

// Cuts the source down to the first output and renames it to the first output's path (over a
// file of that name) when that names another file; the finished parts take their names only
// once the cut is on disk. The rename is made sure of first, through a second name of the
// source beside the first output's path: a failure before the journal changes nothing.
WriteOutcome CutInPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                        const SplitOutput& first, std::vector<std::unique_ptr<TempOutput>>& parts,
                        const std::vector<const SplitOutput*>& partOutputs) {
    InPlaceRecord r;
    if (!PlanCut(source, sourcePath, facts, SpanOf(first, facts).bytes, &r))
        return InputFailure(sourcePath);
    if (!SamePath(first.path, sourcePath)) {
        if (!LinkUnderTemporaryName(sourcePath, first.path, &r.linkPath))
            return OutputFailure(first.path);
        r.finalPath = first.path;
    }
    for (size_t i = 0; i < parts.size(); ++i)
        r.parts.emplace_back(parts[i]->TempPath(), partOutputs[i]->path);
    const std::string journal = JournalPathOf(sourcePath);
    const bool needsCopy = r.savedAt != r.trailingFrom;
    if (!WriteJournal(journal, r, needsCopy ? JournalState::Prepared : JournalState::Saved)) {
        const WriteOutcome failed = OutputFailure(sourcePath);
        if (!r.linkPath.empty()) DeletePath(r.linkPath.c_str());
        DeletePath(journal.c_str());
        return failed;
    }
    for (auto& part : parts) part->Release();  // the journal names them now
    if (needsCopy &&
        (!SaveTrailingBytes(source, r) || !SetJournalState(journal, JournalState::Saved))) {
        const WriteOutcome failed = OutputFailure(sourcePath);
        if (UndoCut(source, r)) DropNames(r, journal);  // else the next open undoes it
        return failed;
    }
    // From here on the change is finished, now or by the recovery at the next open.
    if (!FinishCut(source, r)) return OutputFailure(sourcePath);
    if (!FinishNames(r, journal)) return OutputFailure(r.finalPath.c_str());
    return Outcome(WriteResult::Written);
}

}  // namespace

WriteOutcome SplitWaveChecked(ProgressTarget* progressWindow, const char* sourcePath,
                              SplitOutput* outputs, int outputCount, bool overwrite,
                              const FileStamp* expectedSource) {
    File source;
    WaveFacts facts;
    WriteOutcome outcome = OpenWriterInput(sourcePath, overwrite, expectedSource, &source, &facts);
    if (!outcome.Ok()) return outcome;
    outcome = CheckOutputs(sourcePath, facts, outputs, outputCount, overwrite);
    if (!outcome.Ok()) return outcome;
    const bool cutKept = overwrite && !outputs[0].discard;
    std::vector<std::unique_ptr<TempOutput>> parts;
    std::vector<const SplitOutput*> partOutputs;
    for (int i = overwrite ? 1 : 0; i < outputCount; ++i) {
        if (outputs[i].discard) continue;
        auto part = std::make_unique<TempOutput>();
        outcome = WritePart(progressWindow, source, sourcePath, facts, outputs[i], part.get());
        if (!outcome.Ok()) return outcome;
        // Fresh parts take their names at once, unless the cut source must come first.
        if (!cutKept && !part->Place()) return OutputFailure(outputs[i].path);
        parts.push_back(std::move(part));
        partOutputs.push_back(&outputs[i]);
    }
    if (!overwrite) return outcome;
    if (cutKept) return CutInPlace(source, sourcePath, facts, outputs[0], parts, partOutputs);
    source.Close();
    if (!DeletePath(sourcePath) || !SyncParentFolder(sourcePath)) return InputFailure(sourcePath);
    return outcome;
}

int SplitWave(ProgressTarget* progressWindow, const char* sourcePath, SplitOutput* outputs,
              int outputCount, int overwrite) {
    return SplitWaveChecked(progressWindow, sourcePath, outputs, outputCount, overwrite != 0,
                            nullptr)
                   .Ok()
               ? 1
               : 0;
}
