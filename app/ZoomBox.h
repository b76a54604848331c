#pragma once
// Fills the zoom box for the document's rate and reads the zoom back from it. UI thread.
class WindowPort;

void BuildZoomList(WindowPort& w);
void ZoomFromBox(WindowPort& w);
