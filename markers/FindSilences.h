#pragma once
// "Find silences…": asks for the threshold and the shortest silence (the engine's defaults, -50
// dBFS and 0.5 s), scans the document's samples on a worker thread behind a progress dialog
// with Cancel, and adds the middle of every silence found to the list of points as one change.
// UI thread.
#include "points/SilenceScan.h"

class WindowPort;

// The dialog, then the scan. Runs when a document is open.
void FindSilencesCommand(WindowPort& w);
// The scan with `rule`, without the dialog; the status line says how many points it added.
void FindSilencesWith(WindowPort& w, const SilenceRule& rule);
