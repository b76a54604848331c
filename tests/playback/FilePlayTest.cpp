// File play on a virtual device: what each command and scroll code does to the transport, the
// timers' lifetimes, and the bytes that reach the device.
#include "app/FilePlay.h"

#include "app/EditPlay.h"
#include "app/Pickup.h"
#include "tests/playback/TransportFixture.h"

namespace {

constexpr uint32_t kSecondBytes = 176400;  // 16-bit stereo at 44,100 Hz

using FilePlayTest = TransportFixture;

TEST_F(FilePlayTest, WithoutDocumentFplayPressesStopAndStopChangesNothing) {
    window->fplayButton->click();
    EXPECT_TRUE(window->stopButton->isChecked());
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_FALSE(AnyTimerRunning());

    // A divide closes the read handle while the play runs: STOP then leaves the play alone.
    RiffBuilder file = Stereo16(3 * 44100);
    ASSERT_EQ(Open(file), 1);
    window->fplayButton->click();
    session().document.readHandle.Close();
    window->stopButton->click();
    EXPECT_EQ(transport().state, FilePlay);
    EXPECT_TRUE(window->TimerRunning(TimerId::FileDisplay));
}

TEST_F(FilePlayTest, FplayStartsAtTheSliderSecondWithTheRingFilled) {
    RiffBuilder file = Stereo16(3 * 44100);
    ASSERT_EQ(Open(file), 1);
    SetSlider(1);
    window->fplayButton->click();
    EXPECT_EQ(transport().state, FilePlay);
    EXPECT_EQ(transport().filePlayStart, 44100u);
    EXPECT_TRUE(window->TimerRunning(TimerId::FileRefill));
    EXPECT_TRUE(window->TimerRunning(TimerId::FileDisplay));
    ASSERT_NE(hub.current, nullptr);
    EXPECT_GE(hub.current->Restarts(), 1);
    // Every slot goes out at once: a second of sound, eighths of it a slot.
    EXPECT_EQ(hub.current->QueuedBuffers(), size_t{kRingSlots});
    EXPECT_EQ(hub.current->QueuedBytes(), 8u * 5513 * 4);

    hub.Advance(4);
    EXPECT_EQ(hub.played, std::vector<uint8_t>(file.DataBytes().begin() + kSecondBytes,
                                               file.DataBytes().begin() + kSecondBytes + 16));

    window->stopButton->click();
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(hub.current->QueuedBytes(), 0u);
}

// FPLAY and EPLAY stop a running play through the command, so their own button stays pressed.
TEST_F(FilePlayTest, EachPlayButtonRestartsThroughStop) {
    struct Case {
        int first, second;
        TransportState state;
    } cases[] = {{ID_FPLAY, ID_FPLAY, FilePlay}, {ID_FPLAY, ID_EPLAY, EditPlay},
                 {ID_EPLAY, ID_FPLAY, FilePlay}, {ID_EPLAY, ID_EPLAY, EditPlay}};
    RiffBuilder file = Stereo16(5 * 44100);  // more than the ring holds after second 2
    ASSERT_EQ(Open(file), 1);
    LoadRegion(file.DataBytes(), 0, 3);
    auto button = [&](int id) { return id == ID_FPLAY ? window->fplayButton : window->eplayButton; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        window->stopButton->click();
        session().view.dividePoint = 4000;
        button(c.first)->click();
        RunTicks(1000, 3);
        int resets = hub.current->Resets();
        SetSlider(2);
        button(c.second)->click();
        EXPECT_TRUE(button(c.second)->isChecked());
        EXPECT_EQ(transport().state, c.state);
        EXPECT_GT(hub.current->Resets(), resets);
        bool file = c.state == FilePlay;
        EXPECT_EQ(window->TimerRunning(TimerId::FileRefill), file);
        EXPECT_EQ(window->TimerRunning(TimerId::FileDisplay), file);
        EXPECT_EQ(window->TimerRunning(TimerId::EditRefill), !file);
        EXPECT_EQ(window->TimerRunning(TimerId::EditDisplay), !file);
        EXPECT_EQ(file ? transport().filePlayStart : transport().editPlayStart,
                  file ? 2 * 44100u : 4000u);
    }
}

TEST_F(FilePlayTest, OpeningAFileAndPickupClickStop) {
    RiffBuilder file = Stereo16(3 * 44100);
    ASSERT_EQ(Open(file), 1);
    window->fplayButton->click();
    ASSERT_EQ(Open(file, "other.wav"), 1);
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_TRUE(window->stopButton->isChecked());
    EXPECT_FALSE(AnyTimerRunning());

    LoadRegion(file.DataBytes(), 0, 3);
    session().view.dividePoint = 8000;
    window->eplayButton->click();
    RunTicks(1000, 2);
    window->pickupButton->click();
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_TRUE(window->stopButton->isChecked());
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_EQ(session().view.playMark, 0u);  // Pickup moved the play's start to the region's
}

// A drag silences the play; a release, line or page move plays on from the new second; while
// stopped or during edit play only the time edit changes.
TEST_F(FilePlayTest, SliderCodes) {
    struct Case {
        int code;
        bool restarts;
    } cases[] = {{TB_THUMBTRACK, false}, {TB_THUMBPOSITION, true}, {TB_ENDTRACK, true},
                 {TB_LINEDOWN, true},    {TB_PAGEDOWN, true},      {TB_BOTTOM, true}};
    RiffBuilder file = Stereo16(5 * 44100);
    ASSERT_EQ(Open(file), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        window->fplayButton->click();
        RunTicks(2000, 2);
        SetSlider(3);
        size_t playedBefore = hub.played.size();
        SliderMoved(*window, c.code, 3);
        EXPECT_EQ(window->timeEdit->text(), "00:03");
        EXPECT_EQ(transport().state, FilePlay);
        EXPECT_EQ(hub.current->QueuedBytes(), 0u);
        EXPECT_EQ(window->TimerRunning(TimerId::FileRefill), c.restarts);
        EXPECT_EQ(window->TimerRunning(TimerId::FileDisplay), c.restarts);
        if (!c.restarts) continue;
        EXPECT_EQ(transport().filePlayStart, 3 * 44100u);
        EXPECT_EQ(hub.current->QueuedBytes(), 0u);  // no refill before the first tick
        window->Timer(TimerId::FileRefill);
        hub.Advance(4);
        std::vector<uint8_t> heard(hub.played.begin() + long(playedBefore), hub.played.end());
        EXPECT_EQ(heard, std::vector<uint8_t>(file.DataBytes().begin() + 3 * kSecondBytes,
                                              file.DataBytes().begin() + 3 * kSecondBytes + 16));
    }

    window->stopButton->click();
    SliderMoved(*window, TB_THUMBPOSITION, 4);
    EXPECT_EQ(window->timeEdit->text(), "00:04");
    EXPECT_FALSE(AnyTimerRunning());

    LoadRegion(file.DataBytes(), 0, 5);
    window->eplayButton->click();
    uint64_t queued = hub.current->QueuedBytes();
    SliderMoved(*window, TB_THUMBPOSITION, 2);
    EXPECT_EQ(window->timeEdit->text(), "00:02");
    EXPECT_EQ(transport().state, EditPlay);
    EXPECT_EQ(hub.current->QueuedBytes(), queued);
    EXPECT_TRUE(window->TimerRunning(TimerId::EditRefill));
    EXPECT_TRUE(window->TimerRunning(TimerId::EditDisplay));
}

TEST_F(FilePlayTest, TimeTextKeepsEveryMinuteDigit) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {3725, "62:05"}, {6000, "100:00"}, {2147483647, "35791394:07"}};
    for (const Case& c : cases) {
        SliderMoved(*window, TB_THUMBTRACK, c.seconds);
        EXPECT_EQ(window->timeEdit->text(), c.text);
    }
}

// After the natural end the play stays FilePlay, silent; a slider move plays again.
TEST_F(FilePlayTest, SliderMoveAfterTheEndPlaysAgain) {
    RiffBuilder file = Stereo16(2 * 44100);
    ASSERT_EQ(Open(file), 1);
    window->fplayButton->click();
    RunTicks(8192, 100);
    ASSERT_FALSE(AnyTimerRunning());
    EXPECT_EQ(transport().state, FilePlay);
    EXPECT_EQ(window->slider->value(), 2);
    EXPECT_EQ(window->timeEdit->text(), "00:02");

    hub.played.clear();
    SetSlider(1);
    SliderMoved(*window, TB_ENDTRACK, 0);
    RunTicks(8192, 100);
    EXPECT_EQ(hub.played, From(file.DataBytes(), kSecondBytes));
}

// A read handle closed under the play (a divide or join) ends the refill without a read.
TEST_F(FilePlayTest, ClosedReadHandleEndsTheRefill) {
    RiffBuilder file = Stereo16(3 * 44100);
    ASSERT_EQ(Open(file), 1);
    window->fplayButton->click();
    session().document.readHandle.Close();
    hub.Advance(100000);
    window->Timer(TimerId::FileRefill);
    EXPECT_FALSE(window->TimerRunning(TimerId::FileRefill));
    EXPECT_EQ(LastSubmitted().dwBufferLength, 0u);
    EXPECT_TRUE(window->TimerRunning(TimerId::FileDisplay));
    EXPECT_EQ(transport().state, FilePlay);
}

}  // namespace
