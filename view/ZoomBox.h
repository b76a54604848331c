#pragma once
// Fills the zoom box for the document's rate and reads the zoom back from it.
class MainWindow;

void BuildZoomList(MainWindow& window);
void ZoomFromBox(MainWindow& window);
