#pragma once
// Turns the region's samples into per-column peaks of every channel, reusing the columns still
// in view after a sideways move. Reads the block chain only, never the file. UI thread.
#include <cstdint>

#include "region/BlockChain.h"
#include "view/PeakStore.h"
#include "view/ViewState.h"
#include "wave/SampleFormat.h"

struct PeakHistory {
    uint32_t prevColumnZeroFrame = 0;  // frame of column 0 at the previous extraction
    int32_t endColumn = -1;  // column given the end marker then; -1 when data filled them all
};

// Frames one column covers and the next one begins after: rate / zoom, truncated, at least 1.
uint32_t PeakStrideFrames(uint32_t rate, uint32_t zoom);

// Fills the store's lanes 0 … channels − 1 for the view: column 0 begins leadIn frames before
// viewStart (or at the region's first frame), column j covers PeakStrideFrames from there on,
// across block boundaries where it straddles one, and lane 0's max holds kPeakEndMarker in the
// first column past the data. Columns::Rebuild computes every column; with Reuse the columns
// still in view after a sideways move are moved and only the new ones computed. The format,
// zoom, peakWidth and region must be those of the previous call unless Rebuild is asked for.
// A format whose frames the chain's blocks do not hold whole shows no data. Returns leadBlank:
// frames of blank before the region. UI thread.
uint32_t ExtractPeaks(Columns columns, const ViewState& view, const SampleFormat& format,
                      const BlockChain& chain, PeakStore& store, PeakHistory& history);
