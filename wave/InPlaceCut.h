#pragma once
// The in-place cut of a divide: the source keeps its first samples, the other parts take their
// names once the cut is on disk.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/File.h"
#include "platform/TempOutput.h"
#include "wave/SpanCopy.h"
#include "wave/WriteResult.h"

// Cuts the open source down to its first `keptBytes` sample bytes in place (an RF64 source
// becomes RIFF when that fits), names it `firstPath`, and puts each finished part under its
// name in `partPaths`, all under the in-place journal: from the journal on, a kill leaves what
// the next open of the source finishes. The parts' temporary files are released to the journal.
WriteOutcome CutSourceInPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                              uint64_t keptBytes, const char* firstPath,
                              std::vector<std::unique_ptr<TempOutput>>& parts,
                              const std::vector<const char*>& partPaths);

