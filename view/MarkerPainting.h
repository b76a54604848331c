#pragma once
// The view's marks of where to cut: the file's markers (green lines with their labels, their
// regions tinted) and the list's points (orange lines with their labels, a dragged one where it
// would go). A marker the list has a point at is drawn as the point. UI thread.
#include <QPainter>

#include "view/PaintParts.h"
#include "view/ViewRecords.h"

// The markers' regions across the lanes, `height` rows: drawn before the waveform.
void DrawMarkerRegions(QPainter& painter, const ViewRecords& s, const PaintGeometry& f,
                       int height);
// The lines over the lanes, each label a line below the time labels; a label that would run
// into the one before it is left out. Drawn after the waveform, before the divide point.
void DrawMarkLines(QPainter& painter, const ViewRecords& s, const PaintGeometry& f);
