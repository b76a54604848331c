#pragma once
// Scrolling, zooming and the click that sets the divide point. UI thread.
class MainWindow;

void ScrollView(MainWindow& window, int code, int trackPosition);  // SB_* of the view scroll bar
void ZoomChanged(MainWindow& window);                               // a zoom box selection
void ClickView(MainWindow& window, int x, int y);                   // release, client coordinates
