#include "divide/SplitWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Interrupts.h"
#include "platform/PathText.h"
#include "write/ReservedNames.h"
#include "write/TempOutput.h"
#include "write/InPlaceChange.h"
#include "write/InPlaceCut.h"
#include "write/JournaledRun.h"
#include "write/OutputHeader.h"
#include "write/SpanCopy.h"
#include "write/WriterInput.h"

namespace {

// Byte span of one output within the source's samples, from the source's own nBlockAlign.
struct Span {
    uint64_t start;
    uint64_t bytes;
};

Span SpanOf(const SplitOutput& output, const InputFacts& source) {
    const uint64_t align = source.format.nBlockAlign;
    return Span{output.firstFrame * align, (uint64_t{output.endFrame} - output.firstFrame) * align};
}

// Refuses, before anything is created, records whose frames run backwards or past the samples,
// an overwrite whose kept part does not start at frame 0, an output in a missing folder or that
// is a folder or takes a name the program keeps for itself, and a fresh output that is the source itself under any spelling (it would be
// replaced while being read) or where the cut source is to be renamed.
WriteOutcome CheckOutputs(const char* sourcePath, const InputFacts& source,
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
        if (IsReservedName(NameOf(output.path)))
            return Outcome(WriteResult::ReservedName, output.path);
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

// Writes one part into `file`: header bytes, the span in pieces, its pad byte, the trailing
// bytes, the sizes.
WriteOutcome WritePart(ProgressTarget* target, const File& source, const char* sourcePath,
                       const InputFacts& facts, const SplitOutput& output, File& file) {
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
    return Outcome(WriteResult::Written);
}

// The overwrite that keeps the first part: every other kept part written under the cut's
// journal, then the source cut to the first part and named as it.
WriteOutcome CutWithParts(ProgressTarget* target, File& source, const char* sourcePath,
                          const InputFacts& facts, SplitOutput* outputs, int outputCount) {
    std::vector<const SplitOutput*> kept;
    std::vector<std::string> paths;
    for (int i = 1; i < outputCount; ++i) {
        if (outputs[i].discard) continue;
        kept.push_back(&outputs[i]);
        paths.push_back(outputs[i].path);
    }
    InPlaceCut cut;
    // Never wider than the source: a cut needs no inserted ds64.
    const OutputHeader header = PlanOutputHeader(facts, SpanOf(outputs[0], facts).bytes, false);
    WriteOutcome outcome =
        cut.Begin(source, sourcePath, facts, header, nullptr, outputs[0].path, paths);
    if (!outcome.Ok()) return outcome;
    std::vector<std::unique_ptr<TempOutput>> parts;
    for (size_t i = 0; i < kept.size(); ++i) {
        auto& part = parts.emplace_back(std::make_unique<TempOutput>());
        if (!part->Create(cut.TempPathOf(i))) return OutputFailure(kept[i]->path);
        {
            const StoppableWork stoppable;
            outcome = WritePart(target, source, sourcePath, facts, *kept[i], part->Handle());
        }
        if (!outcome.Ok()) return outcome;
        if (!part->Finish()) return OutputFailure(kept[i]->path);
    }
    std::vector<TempOutput*> temps;
    for (auto& part : parts) temps.push_back(part.get());
    return cut.Finish(temps);
}

}  // namespace

WriteOutcome SplitWaveChecked(ProgressTarget* progressWindow, const char* sourcePath,
                              SplitOutput* outputs, int outputCount, bool overwrite,
                              const FileStamp* expectedSource) {
    File source;
    InputFacts facts;
    WriteOutcome outcome = OpenWriterInput(sourcePath, overwrite, expectedSource, &source, &facts);
    if (!outcome.Ok()) return outcome;
    outcome = CheckOutputs(sourcePath, facts, outputs, outputCount, overwrite);
    if (!outcome.Ok()) return outcome;
    for (int i = 0; i < outputCount; ++i)
        if (!outputs[i].discard) RecoverFolder(FolderToOpen(outputs[i].path));
    if (overwrite && !outputs[0].discard)
        return CutWithParts(progressWindow, source, sourcePath, facts, outputs, outputCount);
    // Fresh parts take their names at once, each under a journal of its own.
    for (int i = overwrite ? 1 : 0; i < outputCount; ++i) {
        if (outputs[i].discard) continue;
        outcome = WriteFreshOutput(outputs[i].path, [&](File& file) {
            return WritePart(progressWindow, source, sourcePath, facts, outputs[i], file);
        });
        if (!outcome.Ok()) return outcome;
    }
    if (!overwrite) return outcome;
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
