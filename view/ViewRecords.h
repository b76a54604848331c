#pragma once
// The records one paint of the view reads, and the ones it draws into. UI thread.
#include "points/WindowPoints.h"
#include "region/BlockChain.h"
#include "view/PeakExtraction.h"
#include "view/PeakStore.h"
#include "view/Surface.h"
#include "view/ViewState.h"
#include "wave/Document.h"

struct ViewRecords {
    const Document& document;
    const BlockChain& chain;
    const EditRegion& region;
    const ViewState& view;
    PeakStore& peaks;
    PeakHistory& peakHistory;
    Surface& surface;
    const WindowPoints& points;  // the list's points and the file's markers, drawn as lines
};
