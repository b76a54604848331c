#pragma once
// Fills the zoom box for the document's rate and reads the zoom back from it. UI thread.
#include <string>

class WindowPort;

void BuildZoomList(WindowPort& w);
// Fills the zoom box as BuildZoomList does, with the entry whose text is `text` selected when
// the list has one (a file of the same rate), else the default entry.
void SelectZoomEntry(WindowPort& w, const std::string& text);
void ZoomFromBox(WindowPort& w);
