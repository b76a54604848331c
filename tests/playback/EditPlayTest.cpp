// Edit play on a virtual device: where the read cursor starts, the pieces it sends, the view
// following the sound, the play mark after a play, and a chain that goes away under the play.
#include "app/EditPlay.h"

#include "app/FilePlay.h"
#include "tests/playback/TransportFixture.h"
#include "view/ViewPainting.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSecondBytes = 176400;

class EditPlayTest : public TransportFixture {
protected:
    // A 3-second 16-bit stereo file, its whole length loaded as the region.
    void OpenRegion(uint32_t startSecond = 0, uint32_t seconds = 3) {
        file = Stereo16(6 * kRate);
        ASSERT_EQ(Open(file), 1);
        LoadRegion(file.DataBytes(), startSecond, seconds);
    }
    std::vector<uint8_t> RegionBytesFrom(uint32_t frame) {
        size_t start = size_t(session().region.regionStart) * 4;
        size_t end = start + size_t(session().region.regionLength) * 4;
        return {file.DataBytes().begin() + long(start + size_t(frame) * 4),
                file.DataBytes().begin() + long(end)};
    }
    RiffBuilder file;
};

// Each one-second block goes out as 65,536 + 65,536 + the rest; no piece mixes two blocks,
// and a divide point on a block's end sends that block's empty rest first.
TEST_F(EditPlayTest, PiecesFromTheDividePoint) {
    constexpr uint32_t P = 5513 * 4;
    struct Case {
        uint32_t dividePoint;
        std::vector<uint32_t> firstPieces;
        uint32_t heardFrom;  // region frame the sound starts at
    } cases[] = {
        // Eighths of a second (5,513 frames), the last one of a block short: no piece mixes two.
        {0, {P, P, P, P, P, P, P, 22036, P}, 0},
        {44100, {0, P, P, P, P, P, P, P, 22036}, 44100},
        {44104, {P, P, P, P, P, P, P, 22020, P}, 44104},
        {132300, {0}, 132300},  // the region's end: nothing to hear
        {200000, {P, P, P, P, P, P, P, 22036}, 0},  // past the region: from its beginning
    };
    OpenRegion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dividePoint);
        hub.played.clear();
        session().view.dividePoint = c.dividePoint;
        std::vector<uint32_t> pieces;
        Click(window->eplayButton, &pieces);
        EXPECT_EQ(transport().editPlayStart, c.dividePoint);
        if (c.dividePoint >= 132300) {
            EXPECT_EQ(window->TimerRunning(TimerId::EditRefill), c.dividePoint != 132300);
            window->Timer(TimerId::EditDisplay);  // the first display tick ends the play
            EXPECT_EQ(transport().state, Stopped);
            EXPECT_EQ(pieces, c.firstPieces);
            continue;
        }
        RunTicks(4096, 1000, &pieces);
        EXPECT_EQ(transport().state, Stopped);
        ASSERT_GE(pieces.size(), c.firstPieces.size());
        EXPECT_EQ(std::vector<uint32_t>(pieces.begin(), pieces.begin() + long(c.firstPieces.size())),
                  c.firstPieces);
        EXPECT_EQ(hub.played, RegionBytesFrom(c.heardFrom));
    }
}

// After a play, whether it ran to the end or was stopped, the play mark and the point edit
// show where it started, in seconds of the file.
TEST_F(EditPlayTest, PlayMarkAndPointEditReturnToTheStart) {
    OpenRegion(2, 3);
    char expected[32];
    FormatPointText(expected, sizeof expected, 1000, 2 * kRate, kRate);
    for (bool toTheEnd : {true, false}) {
        session().view.dividePoint = 1000;
        window->eplayButton->click();
        RunTicks(toTheEnd ? 4096 : 1000, toTheEnd ? 1000 : 3);
        if (!toTheEnd) {
            EXPECT_GT(session().view.playMark, 1000u);
            window->stopButton->click();
        }
        EXPECT_EQ(transport().state, Stopped);
        EXPECT_TRUE(window->stopButton->isChecked());
        EXPECT_FALSE(AnyTimerRunning());
        EXPECT_EQ(session().view.playMark, 1000u);
        EXPECT_EQ(window->pointEdit->text(), expected);
    }
}

// The sounding frame sits at the view-start column; near the region's end the view stops
// with the end 128 pixels inside its right edge, and a short region stays at its start.
TEST_F(EditPlayTest, FollowScrollingNumbers) {
    struct Case {
        uint32_t seconds, cur;
        int position;
        uint32_t viewStart;
    } cases[] = {{32, 441000, 1000, 441000}, {32, 1300000, 2947, 1199520}, {2, 44100, 100, 0}};
    ASSERT_EQ(Open(Stereo16(kRate)), 1);
    window->resize(800, 600);
    window->show();
    ASSERT_EQ(window->ViewWidth(), 800);
    window->Command(ID_FOLLOW);
    ASSERT_TRUE(transport().followPlay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cur);
        LoadRegion(std::vector<uint8_t>(size_t(c.seconds) * kSecondBytes, 0), 0, c.seconds);
        session().view.zoom = 100;
        // A page of 1 so that the bar does not clamp the numbers under test.
        window->SetScrollRange(0, int(c.seconds * 100 + 320), 1, 0);
        session().view.dividePoint = c.cur;
        window->eplayButton->click();
        window->Timer(TimerId::EditDisplay);
        EXPECT_EQ(window->ScrollPosition(), c.position);
        EXPECT_EQ(session().view.viewStart, c.viewStart);
        EXPECT_EQ(session().view.playMark, c.cur);
        window->stopButton->click();
    }

    window->Command(ID_FOLLOW);
    EXPECT_FALSE(transport().followPlay);
    session().view.viewStart = 7;
    window->eplayButton->click();
    window->Timer(TimerId::EditDisplay);
    EXPECT_EQ(session().view.viewStart, 7u);
}

TEST_F(EditPlayTest, FollowButtonTogglesAndShowsIt) {
    ASSERT_TRUE(window->followButton->isCheckable());
    window->followButton->click();
    EXPECT_TRUE(transport().followPlay);
    EXPECT_TRUE(window->followButton->isChecked());
    window->Command(ID_FOLLOW);
    EXPECT_FALSE(transport().followPlay);
    EXPECT_FALSE(window->followButton->isChecked());
}

TEST_F(EditPlayTest, WithoutRegionEplayPressesStop) {
    ASSERT_EQ(Open(Stereo16(kRate)), 1);
    window->eplayButton->click();
    EXPECT_TRUE(window->stopButton->isChecked());
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_FALSE(AnyTimerRunning());
}

// A divide closes the read handle mid-play, so STOP does nothing; reopening the file then
// empties the chain behind the cursor. The next refill ends the play instead of reading it.
TEST_F(EditPlayTest, ChainGoneUnderThePlayEndsIt) {
    OpenRegion();
    session().view.dividePoint = 4000;
    window->eplayButton->click();
    session().document.readHandle.Close();
    ASSERT_EQ(OpenPath(*window), 1);
    ASSERT_EQ(transport().state, EditPlay);
    hub.Advance(100000);
    window->Timer(TimerId::EditRefill);
    EXPECT_EQ(transport().state, Stopped);
    EXPECT_FALSE(window->TimerRunning(TimerId::EditRefill));
    EXPECT_FALSE(window->TimerRunning(TimerId::EditDisplay));
    EXPECT_EQ(session().view.playMark, 4000u);
}

}  // namespace
