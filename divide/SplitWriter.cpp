#include "divide/SplitWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/PathText.h"
#include "platform/TempOutput.h"
#include "wave/InPlaceChange.h"
#include "wave/InPlaceCut.h"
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
        if (!IsFolder(FolderToOpen(output.path).c_str()))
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
    if (!CopyHeaderBytes(source, facts, header, file)) return CopyFailure(sourcePath, output.path);
    const WriteProgress progress(target, output.path, span.bytes);
    progress.At(0);
    const auto afterPiece = [&](uint64_t p) { progress.At(p); };
    if (!CopySpanInPieces(source, facts.dataOffset + span.start, span.bytes, file,
                          layout.dataOffset, afterPiece))
        return CopyFailure(sourcePath, output.path);
    progress.Done();
    if (!CloneOrCopySpan(source, facts.trailingFrom, file, layout.TrailingAt(),
                         layout.trailingBytes) ||
        !WritePadAndHeader(file, layout, header.patches))
        return CopyFailure(sourcePath, output.path);
    if (!out->Finish()) return OutputFailure(output.path);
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
    std::vector<const char*> partPaths;
    for (int i = overwrite ? 1 : 0; i < outputCount; ++i) {
        if (outputs[i].discard) continue;
        auto part = std::make_unique<TempOutput>();
        outcome = WritePart(progressWindow, source, sourcePath, facts, outputs[i], part.get());
        if (!outcome.Ok()) return outcome;
        // Fresh parts take their names at once, unless the cut source must come first.
        if (!cutKept && !part->Place()) return OutputFailure(outputs[i].path);
        parts.push_back(std::move(part));
        partPaths.push_back(outputs[i].path);
    }
    if (!overwrite) return outcome;
    if (cutKept)
        // Never wider than the source: a cut needs no inserted ds64.
        return CutSourceInPlace(source, sourcePath, facts,
                                PlanOutputHeader(facts, SpanOf(outputs[0], facts).bytes, false),
                                nullptr, outputs[0].path, parts, partPaths);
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
