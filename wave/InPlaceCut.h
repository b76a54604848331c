#pragma once
// The in-place cut of a divide: the source keeps its first samples, the other parts take their
// names once the cut is on disk.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/File.h"
#include "platform/TempOutput.h"
#include "wave/OutputHeader.h"
#include "wave/WriteResult.h"

// Cuts the open source down to what `header` describes in place: its first
// header.layout.dataBytes sample bytes, the header patches (sizes, an RF64 source's ds64 turned
// to JUNK when the rest fits, chunks rewritten at their size), then its own trailing bytes or,
// when `newTrailing` is not null, those. Names it `firstPath` and puts each finished part under
// its name in `partPaths`, all under the in-place journal: from the journal on, a kill leaves
// what the next open of the source finishes. The parts' temporary files are released to the
// journal.
WriteOutcome CutSourceInPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                              const OutputHeader& header, const std::vector<uint8_t>* newTrailing,
                              const char* firstPath,
                              std::vector<std::unique_ptr<TempOutput>>& parts,
                              const std::vector<const char*>& partPaths);
