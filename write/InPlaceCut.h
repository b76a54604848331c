#pragma once
// The in-place cut of a divide: the source keeps its first samples, the other parts take their
// names once the cut is on disk, all under one journal (ChangeKind::Cut).
//
// Calling sequence: Begin() plans the cut and writes the journal before any part exists; each
// part is then written at TempPathOf(i) (TempOutput) and finished; Finish() cuts the source and
// gives every part its name. A failure between the two, or an InPlaceCut dropped unfinished,
// leaves the source as it was and no part (the temporaries must be gone first, so the
// TempOutputs are declared after it).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "wave/WaveInfo.h"
#include "write/JournaledRun.h"
#include "write/OutputHeader.h"
#include "write/TempOutput.h"
#include "write/WriteResult.h"

class InPlaceCut {
public:
    // Plans the cut of the open source down to what `header` describes in place: its first
    // header.layout.dataBytes sample bytes, the header patches (sizes, an RF64 source's ds64
    // turned to JUNK when the rest fits, chunks rewritten at their size), then its own trailing
    // bytes or, when `newTrailing` is not null (kept alive until Finish), those; named
    // `firstPath` once done (over a file there); with the parts at `partPaths`.
    WriteOutcome Begin(File& source, const char* sourcePath, const InputFacts& facts,
                       const OutputHeader& header, const std::vector<uint8_t>* newTrailing,
                       const char* firstPath, const std::vector<std::string>& partPaths);
    const std::string& TempPathOf(size_t part) const { return run_->TempPathOf(part); }
    // With every part written and finished: the cut, committed by the journal, then the names.
    // A failure before the commit leaves the source as it was; after it, the outcome says so
    // (Aftermath) and the next open of the source finishes it.
    WriteOutcome Finish(const std::vector<TempOutput*>& parts);
    // After a Finish that succeeded: 1 when the file at `path`, the source under its final name,
    // holds what the cut wrote. It must be the file cut, read as a wave of `format` with the kept
    // samples where they were, be the result's size, and hold the new header bytes, the pad byte
    // and the result's trailing bytes. The kept samples are not read: no step writes them.
    bool WroteWhatWasPlanned(const char* path, const WaveFormat& format) const;

private:
    File* source_ = nullptr;
    std::string sourcePath_;
    const std::vector<uint8_t>* newTrailing_ = nullptr;
    bool needsCopy_ = false;
    std::unique_ptr<JournaledRun> run_;
};

// A test may change the cut file just before WroteWhatWasPlanned reads it.
using BeforeCutReread = void (*)(const char* path);
void SetBeforeCutRereadForTest(BeforeCutReread hook);
