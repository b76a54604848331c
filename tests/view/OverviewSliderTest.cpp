// The overview in the window: what the slider's strip shows, a second open while the first
// file's overview builds, and a divide while it builds.
#include <QImage>
#include <QTest>
#include <chrono>
#include <set>
#include <thread>

#include "app/OpenFlow.h"
#include "divide/DivideDialog.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/dialogs/WaveParts.h"
#include "tests/support/UiTestSupport.h"
#include "app/PointEdits.h"
#include "view/OverviewSlider.h"

namespace {

constexpr uint32_t kRate = 8000;

QImage Shown(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

void SlowRead() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

class OverviewSliderTest : public WindowTest {
protected:
    ~OverviewSliderTest() override { SetOverviewReadHook(nullptr); }

    Overview& TheOverview() { return Window().session().overview; }
    void AwaitSpans() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return TheOverview().SpansDone() > 0; }, 10000));
    }
    void AwaitEnd() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !TheOverview().Building(); }, 10000));
    }
    // A long 16-bit mono file whose overview takes 16 reads.
    std::string WriteLong(const std::string& name) {
        const std::string path = Temp(name);
        EXPECT_EQ(RiffBuilder().Format(1, 1, 48000, 16).DataFrames(4 << 20).WriteTo(path), 1);
        return path;
    }
};

// 60 s of stereo: loud, silent from 20 s to 40 s, loud again; a cue point at 38 s.
std::vector<uint8_t> LoudQuietLoud() {
    std::vector<uint8_t> bytes;
    for (uint32_t f = 0; f < 60 * kRate; ++f) {
        const bool quiet = f >= 20 * kRate && f < 40 * kRate;
        const int16_t v = quiet ? 0 : (f / 10 % 2 ? 20000 : -20000);
        for (int c = 0; c < 2; ++c) {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
    }
    return bytes;
}

std::vector<uint8_t> OneCueAt(uint32_t frame) {
    std::vector<uint8_t> body(28, 0);
    body[0] = 1;
    body[4] = 1;
    for (int i = 0; i < 4; ++i) body[8 + i] = body[24 + i] = uint8_t(frame >> (8 * i));
    return body;
}

TEST_F(OverviewSliderTest, TheStripShowsEnvelopeRegionDivideAndCues) {
    const std::string path = Temp("songs.wav");
    ASSERT_EQ(RiffBuilder().Format(1, 2, kRate, 16).Data(LoudQuietLoud())
                  .Chunk("cue ", OneCueAt(38 * kRate)).WriteTo(path), 1);
    MainWindow& window = Window();
    auto* slider = qobject_cast<OverviewSlider*>(window.slider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->objectName(), "slider");

    SetOverviewReadHook(SlowRead);
    ASSERT_EQ(OpenFileIn(window, path), 1);
    AwaitSpans();
    const QRect strip = slider->StripRect();
    const auto x = [&](double second) { return strip.left() + int(second / 60 * strip.width()); };
    const int centre = strip.center().y(), high = centre - strip.height() / 4;
    const QColor envelope(0, 0, 0x88), white(Qt::white);
    // Filling in from the left: the end is still blank while the worker reads.
    QImage partial = slider->grab().toImage();
    EXPECT_TRUE(TheOverview().Building());
    EXPECT_EQ(partial.pixelColor(x(55), high), white);
    SetOverviewReadHook(nullptr);
    AwaitEnd();

    QTest::mouseClick(window.pickupButton, Qt::LeftButton);  // seconds 0 to 32
    ASSERT_GT(window.session().chain.count, 0);
    window.session().view.dividePoint = 28 * kRate;
    AddFoundPoints(window, {{45 * kRate, "", "", 0}});
    const QImage image = slider->grab().toImage();
    struct Pixel {
        const char* what;
        double second;
        int y;
        bool same;  // the pixel is `colour`, or is not
        QColor colour;
    };
    const Pixel pixels[] = {
        {"loud, in the region", 10, high, true, envelope},
        {"loud, after the region", 55, high, true, envelope},
        {"quiet: the centre line", 30, centre, true, envelope},
        {"quiet, in the region: tinted", 24, high, false, white},
        {"quiet, in the region: no envelope", 24, high, false, envelope},
        {"quiet, after the region", 35, high, true, white},
        {"divide point", 28, high, true, Qt::black},
        {"cue point", 38, strip.top() + 1, true, QColor(0, 0x80, 0)},
        {"beside the cue point", 37, strip.top() + 1, true, white},
        {"a point of the list", 45, strip.bottom() - 1, true, QColor(0xC8, 0x50, 0x00)},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(image.pixelColor(x(p.second), p.y) == p.colour, p.same)
            << image.pixelColor(x(p.second), p.y).name().toStdString();
    }
}

// A recording at −20 dBFS fills a band of the strip two thirds of its half-height out; its
// pauses are the centre line.
TEST_F(OverviewSliderTest, AQuietRecordingFillsAVisibleBand) {
    std::vector<uint8_t> bytes;
    for (uint32_t f = 0; f < 20 * kRate; ++f) {
        const bool pause = f >= 8 * kRate && f < 11 * kRate;
        const int16_t v = pause ? 0 : (f % 2 ? 3277 : -3277);
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    ASSERT_EQ(RiffBuilder().Format(1, 1, kRate, 16).Data(bytes).WriteTo(Temp("quiet.wav")), 1);
    auto* slider = qobject_cast<OverviewSlider*>(Window().slider);
    ASSERT_EQ(OpenFileIn(Window(), Temp("quiet.wav")), 1);
    AwaitEnd();
    const QRect strip = slider->StripRect();
    const QImage image = slider->grab().toImage();
    const QColor envelope(0, 0, 0x88);
    const int centre = strip.center().y(), half = strip.height() / 2;
    const auto x = [&](double second) { return strip.left() + int(second / 20 * strip.width()); };
    EXPECT_EQ(image.pixelColor(x(4), centre - half / 2), envelope);
    EXPECT_EQ(image.pixelColor(x(4), centre + half / 2), envelope);
    EXPECT_NE(image.pixelColor(x(9.5), centre - 2), envelope);
    EXPECT_EQ(image.pixelColor(x(9.5), centre), envelope);
}

// With nothing to show in its strip (no file, a file of no frames) the slider is drawn as a
// plain one: the same groove and handle, and its minute ticks.
TEST_F(OverviewSliderTest, WithNothingToShowItIsAPlainSlider) {
    MainWindow& window = Window();
    const auto expectPlain = [&] {
        QSlider plain(Qt::Horizontal, &window);
        plain.setGeometry(window.slider->geometry());
        plain.setRange(window.slider->minimum(), window.slider->maximum());
        plain.setTickInterval(window.slider->tickInterval());
        plain.setTickPosition(window.slider->tickPosition());
        const QImage expected = Shown(plain), shown = Shown(*window.slider);
        // The style colours a tick by focus, which the two do not share: ticks are compared by
        // where they are, everything else pixel by pixel.
        const QRgb background = expected.pixel(expected.width() - 1, expected.height() - 1);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const bool tick = y >= 2 * expected.height() / 3;
                if (tick ? (shown.pixel(x, y) == background) != (expected.pixel(x, y) == background)
                         : shown.pixel(x, y) != expected.pixel(x, y)) {
                    ADD_FAILURE() << "differs at " << x << ", " << y;
                    return;
                }
            }
        std::set<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 4u);  // not a blank
    };
    expectPlain();
    ASSERT_EQ(RiffBuilder().Format(1, 2, kRate, 16).DataFrames(0).WriteTo(Temp("empty.wav")), 1);
    ASSERT_EQ(OpenFileIn(window, Temp("empty.wav")), 1);
    AwaitEnd();
    expectPlain();
}

// The first file's worker ends when the second opens (nothing holds the first file any more),
// and what the strip shows is the second file's.
TEST_F(OverviewSliderTest, ASecondOpenEndsTheFirstBuild) {
    const std::string first = WriteLong("first.wav");
    const std::string second = Temp("second.wav");
    ASSERT_EQ(RiffBuilder().Format(1, 2, kRate, 16).DataFrames(1000).WriteTo(second), 1);
    SetOverviewReadHook(SlowRead);
    ASSERT_EQ(OpenFileIn(Window(), first), 1);
    AwaitSpans();
    ASSERT_TRUE(TheOverview().Building());
    ASSERT_EQ(OpenFileIn(Window(), second), 1);
    EXPECT_TRUE(File::OpenExclusive(first.c_str(), false).IsOpen());
    AwaitEnd();
    const Overview& overview = TheOverview();
    EXPECT_EQ(overview.Frames(), 1000u);
    ASSERT_EQ(overview.SpansDone(), 1000u);
    EXPECT_EQ(overview.Min(999, 1), 999 * 2 + 1);
}

// The write flow stops the worker, so the writer gets the file to itself; the reopened file
// builds anew.
TEST_F(OverviewSliderTest, ADivideWhileBuildingWritesBothParts) {
    constexpr uint32_t kFrames = 1 << 20;
    SourceWave source = WriteSource(Temp("take1.wav"), kFrames, 7, kRate);
    MainWindow& window = Window();
    SetOverviewReadHook(SlowRead);
    ASSERT_EQ(OpenFileIn(window, Temp("take1.wav")), 1);
    window.session().region.regionStart = 3 * kRate;
    window.session().view.dividePoint = 2468;
    const uint32_t divide = 3 * kRate + 2468;
    AwaitSpans();
    ASSERT_TRUE(TheOverview().Building());
    const uint64_t generation = TheOverview().Generation();

    WhenModal([](QDialog& dialog) { Item<QPushButton>(dialog, 1).click(); });
    DivideCommand(window);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(ReadFileBytes(Temp("take1a.wav")), Part(source, 0, divide));
    EXPECT_EQ(ReadFileBytes(Temp("take1b.wav")), Part(source, divide, kFrames));
    SetOverviewReadHook(nullptr);
    EXPECT_NE(TheOverview().Generation(), generation);
    AwaitEnd();
    EXPECT_EQ(TheOverview().SpansDone(), 4096u);
}

}  // namespace
