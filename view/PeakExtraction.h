#pragma once
// Turns the region's samples into per-column peaks, reusing the columns still in view after
// a sideways move. Reads the block chain only, never the file. UI thread.
#include <cstdint>

#include "region/BlockChain.h"
#include "view/PeakStore.h"
#include "view/ViewState.h"

struct PeakFormat {
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
    int32_t frameShift;
};

struct PeakHistory {
    uint32_t prevColumnZeroFrame = 0;  // frame of column 0 at the previous extraction
};

// rebuild != 0 computes every column. Returns leadBlank: frames of blank before the region.
uint32_t ExtractPeaks(int rebuild, const ViewState& view, const PeakFormat& format,
                      const BlockChain& chain, PeakStore& store, PeakHistory& history);
