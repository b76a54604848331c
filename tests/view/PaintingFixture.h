#pragma once
// A main window with a wave file of chosen samples picked up into the view, and the colours
// the view is drawn in, as the 16-bit surface stores them.
#include <QImage>
#include <functional>
#include <utility>

#include "app/Pickup.h"
#include "tests/support/UiTestSupport.h"
#include "view/ViewPainting.h"
#include "view/ViewWidget.h"
#include "view/ZoomList.h"

// The colour a 16-bit surface gives back for an RGB colour.
inline QRgb Surface16(QRgb colour) {
    QImage one(1, 1, QImage::Format_RGB16);
    one.fill(QColor::fromRgb(colour));
    return one.pixel(0, 0);
}

inline const QRgb kWhite = qRgb(255, 255, 255);
inline const QRgb kWaveform = Surface16(qRgb(0, 0, 0x88));
inline const QRgb kStartLine = Surface16(qRgb(0, 0, 0x40));
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kRed = qRgb(255, 0, 0);

// Channel values of a frame.
using FrameSamples = std::function<std::pair<int16_t, int16_t>(uint32_t frame)>;

class PaintingTest : public WindowTest {
protected:
    // Writes a 16-bit file of `frames` frames at `rate` and opens it.
    void Load(uint32_t frames, uint16_t channels, FrameSamples samples, uint32_t rate = 44100) {
        std::vector<uint8_t> bytes;
        bytes.reserve(size_t(frames) * channels * 2);
        for (uint32_t f = 0; f < frames; ++f) {
            const auto [left, right] = samples(f);
            for (int16_t v : {left, right}) {
                bytes.push_back(uint8_t(uint16_t(v) & 0xFF));
                bytes.push_back(uint8_t(uint16_t(v) >> 8));
                if (channels == 1)
                    break;
            }
        }
        const std::string path = Temp("view.wav");
        ASSERT_EQ(RiffBuilder().Format(1, channels, rate, 16).Data(bytes).WriteTo(path), 1);
        ASSERT_EQ(OpenFileIn(Window(), path), 1);
    }
    // Chooses the zoom box's entry for `zoom` (from code: nothing is notified).
    void SelectZoom(uint32_t zoom) {
        const int index = Window().zoomBox->findData(QString::fromStdString(ZoomEntryText(zoom)));
        ASSERT_GE(index, 0) << zoom;
        Window().zoomBox->setCurrentIndex(index);
    }
    void Pickup(int sliderSecond, uint32_t zoom) {
        SelectZoom(zoom);
        Window().slider->setValue(sliderSecond);
        PickupCommand(Window());
    }
    Session& S() { return Window().session(); }
    QImage Picture() { return SurfaceImage(S().surface); }
    // What the window shows in the view's place.
    QImage Shown() { return Window().view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Rows of column x (from `top` down) whose colour is `colour`.
    static std::vector<int> RowsOf(const QImage& image, int x, QRgb colour, int top = 0) {
        std::vector<int> rows;
        for (int y = top; y < image.height(); ++y)
            if (image.pixel(x, y) == colour)
                rows.push_back(y);
        return rows;
    }
    static bool ColumnIs(const QImage& image, int x, QRgb colour, int top = 0) {
        return RowsOf(image, x, colour, top).size() == size_t(image.height() - top);
    }
    // Columns in which every row from `top` down has `colour`.
    static std::vector<int> FullColumns(const QImage& image, QRgb colour, int top = 0) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            if (ColumnIs(image, x, colour, top))
                columns.push_back(x);
        return columns;
    }
};

// Rows below the labels: the labels sit at the top and cover what lies under them.
constexpr int kBelowLabels = 40;
