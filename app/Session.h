#pragma once
// The program's process-wide records, one each. The main window owns the one instance and
// hands it to every handler through the window port; tests that need no window build their own.
#include <string>

#include "app/ScrollInfo.h"
#include "points/WindowPoints.h"
#include "playback/OutputRing.h"
#include "playback/Transport.h"
#include "region/BlockChain.h"
#include "view/Overview.h"
#include "view/PeakExtraction.h"
#include "view/PeakStore.h"
#include "view/Surface.h"
#include "view/ViewState.h"
#include "wave/Document.h"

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
    // The whole document at a glance, built by its own worker from each open on.
    Overview overview;
    // The path of the document that is loaded now, put back when an open fails.
    std::string openedPath;
    // Where to cut the document: the list of points, the file's markers, the lists kept.
    WindowPoints points;
};
