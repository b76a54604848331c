#pragma once
// The waveform view below the control band: shows the Surface where PaintView put it, and
// hands mouse releases to the main window's click handling.
#include <QWidget>

class ViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ViewWidget(QWidget* parent);
};
