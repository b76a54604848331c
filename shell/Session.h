#pragma once
// The program's process-wide records, one each. The main window owns the one instance and
// hands it to every handler; tests make their own.
#include "playback/OutputRing.h"
#include "playback/Transport.h"
#include "region/BlockChain.h"
#include "view/PeakExtraction.h"
#include "view/PeakStore.h"
#include "view/Surface.h"
#include "view/ViewState.h"
#include "wave/Document.h"

// The view scroll bar's own numbers (the bar itself shows min .. max - page + 1).
struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

struct Session {
    Document document;
    BlockChain chain;
    EditRegion region;
    ViewState view;
    OutputRing ring;
    Transport transport;
    PeakStore peaks;
    PeakHistory peakHistory;
    Surface surface;
    ScrollInfo scroll;
};
