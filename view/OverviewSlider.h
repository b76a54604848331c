#pragma once
// The slider that stands for the whole file, with the file drawn in its groove: the overview's
// envelope in decibels (filling in from the left while the worker reads), the region Pickup
// loaded as a tinted span, the divide point and the edit play mark as thin lines, the cue points
// as small ticks along the top and the list's points along the bottom; the minute ticks and the
// thumb stay on top. It behaves as a plain QSlider in
// every other way. Reads the records on the UI thread only; a timer repaints it when what it
// shows has changed, so no handler needs to tell it.
#include <QSlider>
#include <QTimer>
#include <cstdint>

#include "points/CutList.h"
#include "region/BlockChain.h"
#include "view/Overview.h"
#include "view/ViewState.h"

// The records the strip shows, the window's own (they outlive the slider).
struct OverviewRecords {
    const Overview& overview;
    const BlockChain& chain;
    const EditRegion& region;
    const ViewState& view;
    const CutList& points;
};

class OverviewSlider : public QSlider {
    Q_OBJECT
public:
    OverviewSlider(OverviewRecords records, QWidget* parent);

    // Where the strip is drawn: the span the thumb's centre travels, over the slider's height.
    QRect StripRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the strip shows that can change without this widget knowing.
    struct Shown {
        uint64_t generation = 0;
        uint32_t spansDone = 0;
        size_t cues = 0;
        uint64_t pointsGeneration = 0;
        uint64_t regionStart = 0, regionLength = 0, dividePoint = 0, playMark = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown Current() const;
    void RepaintWhenChanged();

    OverviewRecords records_;
    QTimer poll_;
    Shown shown_;
};
