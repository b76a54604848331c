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
    int32_t endColumn = -1;  // column given the end marker then; -1 when data filled them all
};

// Bytes of region data one column covers: rate / zoom frames, truncated, in bytes.
uint32_t PeakStrideBytes(uint32_t rate, uint32_t zoom, int32_t frameShift);

// Fills the store's columns for the view: column 0 begins leadIn frames before viewStart (or
// at the region's first frame), each covers PeakStrideBytes but never crosses a block, and
// max1 holds kPeakEndMarker in the first column past the data. Columns::Rebuild computes every
// column; with Reuse the columns still in view after a sideways move are moved and only the
// new ones computed. zoom, peakWidth and the region must be those of the previous call unless
// Rebuild is asked for. Returns leadBlank: frames of blank before the region. UI thread.
uint32_t ExtractPeaks(Columns columns, const ViewState& view, const PeakFormat& format,
                      const BlockChain& chain, PeakStore& store, PeakHistory& history);
