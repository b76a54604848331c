// The window's list of points: its changes and their history, the handlers that add, remove,
// label and go to points on a recording window, dragging a point's line, and the lists kept per
// file while the program runs.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "points/CutList.h"
#include "app/LoadSession.h"
#include "app/Navigation.h"
#include "app/Pickup.h"
#include "app/PointEdits.h"
#include "app/PointNavigation.h"
#include "app/ZoomBox.h"
#include "tests/support/FakeWindow.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

CutPoint Point(uint64_t frame, const char* label = "") { return {frame, label, "", 0}; }

std::vector<std::pair<uint64_t, std::string>> Listed(const CutList& list) {
    std::vector<std::pair<uint64_t, std::string>> rows;
    for (const CutPoint& point : list.points) rows.emplace_back(point.frame, point.label);
    return rows;
}

using Rows = std::vector<std::pair<uint64_t, std::string>>;

TEST(CutList, AddingKeepsOnePointAFrameAndTheFirstLabel) {
    CutList list;
    Apply(list, Adding(list, {Point(300, "b"), Point(100), Point(300, "c"), Point(200, "a")}));
    EXPECT_EQ(Listed(list), (Rows{{100, ""}, {200, "a"}, {300, "b"}}));
    // A labelled point keeps its label; one without takes the new one.
    const PointChange change = Adding(list, {Point(100, "x"), Point(200, "y"), Point(0, "first")});
    EXPECT_EQ(change.removed.size(), 1u);
    Apply(list, change);
    EXPECT_EQ(Listed(list), (Rows{{0, "first"}, {100, "x"}, {200, "a"}, {300, "b"}}));
    EXPECT_TRUE(Adding(list, {Point(100, "z"), Point(300)}).Empty());
    EXPECT_TRUE(Moving(list, 1, 200).Empty()) << "onto another point";
    EXPECT_TRUE(Moving(list, 7, 50).Empty()) << "no such row";
    EXPECT_TRUE(Relabelling(list, 2, "a").Empty());
    EXPECT_EQ(RowOf(list, 300), 3);
    EXPECT_EQ(RowOf(list, 250), -1);
}

// Each change goes back and comes again in order; a change after an undo ends the way forward.
TEST(CutList, EveryChangeUndoesAndRedoes) {
    CutList list;
    std::vector<Rows> states{Listed(list)};
    const auto apply = [&](PointChange change) {
        ASSERT_TRUE(Apply(list, std::move(change)));
        states.push_back(Listed(list));
    };
    apply(Adding(list, {Point(10), Point(20), Point(30)}));
    apply(Relabelling(list, 1, "Verse"));
    apply(Moving(list, 1, 25));
    apply(Removing(list, 0));
    EXPECT_FALSE(Apply(list, PointChange{}));
    for (size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(Undo(list));
        EXPECT_EQ(Listed(list), states[i]);
    }
    EXPECT_FALSE(Undo(list));
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(Redo(list));
        EXPECT_EQ(Listed(list), states[i]);
    }
    EXPECT_FALSE(Redo(list));
    ASSERT_TRUE(Undo(list) && Undo(list));
    apply(Adding(list, {Point(40)}));
    EXPECT_FALSE(Redo(list));
}

constexpr uint32_t kRate = 8000;

// A 40-second mono file, opened in a recording window as the open flow opens it.
class PointHandlersTest : public ::testing::Test {
protected:
    void Open(const std::string& name, uint32_t frames = 40 * kRate, RiffBuilder file = {}) {
        file.Format(1, 1, kRate, 16).DataFrames(frames);
        ASSERT_EQ(file.WriteTo(temp.File(name)), 1);
        Load(name);
    }
    // Loads the file as it is, as the open flow does.
    void Load(const std::string& name) {
        const std::string path = temp.File(name);
        Session& s = w.session;
        std::strcpy(s.document.path, path.c_str());
        SetFileName(s.document);
        ASSERT_EQ(LoadSession(s), 1);
        s.document.readHandle.Stamp(&s.document.stamp);
        InitChain(s.chain, kRate * 2, 0);
        w.SetSliderMaximum(int(s.document.totalFrames / kRate));
        BuildZoomList(w);
        FollowDocument(s.points, s.document);
    }
    void PickUp(int second) {
        w.ShowSliderSecond(second);
        PickupCommand(w);
    }
    uint64_t Divide() { return uint64_t(S().region.regionStart) + S().view.dividePoint; }
    Session& S() { return w.session; }
    CutList& List() { return w.session.points.list; }

    TempDir temp;
    FakeWindow w;
};

TEST_F(PointHandlersTest, AddsTheDividePointOnceAndNeverTheEnd) {
    Open("take.wav", 10 * kRate);
    AddPointCommand(w);
    EXPECT_TRUE(List().points.empty()) << "no region yet";
    PickUp(0);
    S().view.dividePoint = 4000;
    AddPointCommand(w);
    AddPointCommand(w);
    EXPECT_EQ(Listed(List()), (Rows{{4000, ""}}));
    EXPECT_EQ(w.shownPoints.back(), 0);
    EXPECT_EQ(List().undo.size(), 1u);
    S().view.dividePoint = S().region.regionLength;
    AddPointCommand(w);
    EXPECT_EQ(List().points.size(), 1u) << "no part starts at the end";
}

TEST_F(PointHandlersTest, RemovesAndLabelsWithUndoAndRedo) {
    Open("take.wav");
    AddFoundPoints(w, {Point(8000), Point(16000), Point(24000)});
    EXPECT_EQ(w.shownPoints.back(), 0);
    RemovePointCommand(w, 1);
    EXPECT_EQ(w.shownPoints.back(), 1) << "the row after takes its place";
    RemovePointCommand(w, 1);
    EXPECT_EQ(w.shownPoints.back(), 0) << "the last row went: the one before";
    LabelPointCommand(w, 0, "Intro");
    EXPECT_EQ(Listed(List()), (Rows{{8000, "Intro"}}));
    UndoPointsCommand(w);
    UndoPointsCommand(w);
    EXPECT_EQ(Listed(List()), (Rows{{8000, ""}, {24000, ""}}));
    EXPECT_EQ(w.shownPoints.back(), 1) << "the point put back";
    RedoPointsCommand(w);
    RedoPointsCommand(w);
    EXPECT_EQ(Listed(List()), (Rows{{8000, "Intro"}}));
    EXPECT_EQ(w.paints.back(), Columns::Reuse);
}

// The file's cue points with their labels and regions, inside the file, become its markers; "Use
// file markers" takes them all into the list, labelling a point there that had no label.
TEST_F(PointHandlersTest, FileMarkersComeInWithTheirLabels) {
    RiffBuilder file;
    file.Chunk("cue ", CueBody({PointAt(1, 24000), PointAt(2, 8000), PointAt(3, 400 * kRate),
                                PointAt(4, 8000), PointAt(5, 0)}))
        .Chunk("LIST", AdtlBody({Labl(1, "Chorus"), Ltxt(2, 4000, ""), Labl(2, "Verse")}));
    Open("marked.wav", 40 * kRate, file);
    const std::vector<FileMarker>& markers = S().points.markers;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].frame, 0u);
    EXPECT_EQ(markers[1].frame, 8000u);
    EXPECT_EQ(markers[1].label, "Verse");
    EXPECT_EQ(markers[1].length, 4000u);
    EXPECT_EQ(markers[2].label, "Chorus");
    AddFoundPoints(w, {Point(24000)});
    EXPECT_EQ(UseFileMarkersCommand(w), 3u);
    EXPECT_EQ(Listed(List()), (Rows{{0, ""}, {8000, "Verse"}, {24000, "Chorus"}}));
    EXPECT_EQ(UseFileMarkersCommand(w), 0u);
    UndoPointsCommand(w);
    EXPECT_EQ(Listed(List()), (Rows{{24000, ""}}));
}

// N and P from the divide point to the nearest point or marker, exactly on it, picking up around
// one outside the region; without a region, from the slider's second.
TEST_F(PointHandlersTest, NextAndPreviousGoToPointsAndMarkers) {
    RiffBuilder file;
    file.Chunk("cue ", CueBody({PointAt(1, 35 * kRate + 3)}));
    Open("take.wav", 40 * kRate, file);
    AddFoundPoints(w, {Point(5 * kRate + 1), Point(6 * kRate)});
    w.ShowSliderSecond(6);
    JumpToPointCommand(w, Toward::Next);
    EXPECT_EQ(Divide(), 6 * kRate) << "a point on the slider's second is the next";
    JumpToPointCommand(w, Toward::Previous);
    EXPECT_EQ(S().region.regionStart, 0u) << "in the region: no Pickup";
    EXPECT_EQ(Divide(), 5 * kRate + 1);
    JumpToPointCommand(w, Toward::Next);
    JumpToPointCommand(w, Toward::Next);
    EXPECT_EQ(Divide(), 35 * kRate + 3);
    EXPECT_EQ(S().region.regionStart, 9 * kRate) << "picked up around the marker";
    EXPECT_EQ(w.sliderSecond, 35);
    EXPECT_EQ(S().view.playMark, S().view.dividePoint);
    JumpToPointCommand(w, Toward::Next);
    EXPECT_EQ(Divide(), 35 * kRate + 3) << "nothing after the last";
    JumpToPointCommand(w, Toward::Previous);
    EXPECT_EQ(Divide(), 6 * kRate);
    EXPECT_EQ(S().region.regionStart, 0u);
}

TEST_F(PointHandlersTest, GoingToARowPicksUpAroundItAndShowsIt) {
    Open("take.wav");
    AddFoundPoints(w, {Point(30 * kRate + 7)});
    GoToPointCommand(w, 0);
    EXPECT_EQ(S().region.regionStart, 9 * kRate) << "as far back as 32 s that reach the end";
    EXPECT_EQ(Divide(), 30 * kRate + 7);
    EXPECT_EQ(w.sliderSecond, 30);
    EXPECT_EQ(w.pointText, "30.001");
    // The view scrolled so that the point stands in its middle.
    const int64_t column = kViewStartColumn + (int64_t(S().view.dividePoint) - S().view.viewStart) *
                                                  S().view.zoom / kRate;
    EXPECT_NEAR(double(column), 400, 2);
}

// A region of 10 s at zoom 100 in a window 800 wide: a column is 80 frames, and region frame f
// stands at column 192 + f / 80.
class PointDragTest : public ::testing::Test {
protected:
    PointDragTest() {
        w.LoadRegion(kRate, 0, 10 * kRate);
        w.session.document.totalFrames = 10 * kRate;
        AddFoundPoints(w, {Point(8000, "a"), Point(16000, "b"), Point(24001, "c")});
    }
    CutList& List() { return w.session.points.list; }
    FakeWindow w;
};

TEST_F(PointDragTest, ADraggedLineMovesItsPointInOneStep) {
    EXPECT_EQ(PointRowAt(w, 192 + 100 + 2), 0);
    EXPECT_EQ(PointRowAt(w, 192 + 100 + 5), -1);
    ASSERT_TRUE(PressOnPoint(w, 292));
    DragPoint(w, 300);
    DragPoint(w, 342);
    EXPECT_EQ(List().points[0].frame, 8000u) << "not moved before the release";
    EXPECT_EQ(w.session.points.drag.frame, 150u * 80);
    DropPoint(w, 343);
    EXPECT_EQ(Listed(List()), (Rows{{151 * 80, "a"}, {16000, "b"}, {24001, "c"}}));
    EXPECT_FALSE(w.session.points.drag.Active());
    EXPECT_EQ(w.session.view.dividePoint, 0u) << "a drag sets no divide point";
    UndoPointsCommand(w);
    EXPECT_EQ(List().points[0].frame, 8000u);
}

// Released where it was pressed, a line sets the divide point on its point, to the frame.
TEST_F(PointDragTest, AReleaseWithoutAMoveDividesOnThePoint) {
    ASSERT_TRUE(PressOnPoint(w, 492));
    DropPoint(w, 492);
    EXPECT_EQ(w.session.view.dividePoint, 24001u);
    EXPECT_EQ(List().undo.size(), 1u) << "the list is as it was";
    EXPECT_FALSE(PressOnPoint(w, 250));
}

// The list changed under a drag (a key pressed meanwhile): the drop finds the point by its frame,
// or finds it gone.
TEST_F(PointDragTest, AChangeDuringADragIsNoHarm) {
    ASSERT_TRUE(PressOnPoint(w, 392));
    RemovePointCommand(w, 0);
    DragPoint(w, 420);
    DropPoint(w, 421);
    EXPECT_EQ(List().points[0].frame, uint64_t(421 * 80 - 192 * 80) & ~3u);
    ASSERT_TRUE(PressOnPoint(w, 492));
    RemovePointCommand(w, 1);
    DragPoint(w, 520);
    DropPoint(w, 520);
    EXPECT_EQ(List().points.size(), 1u);
}

TEST_F(PointDragTest, ADropOnAnotherPointOrTheEndLeavesThePoint) {
    for (int x : {392, 192 + 10 * 100 + 40}) {
        ASSERT_TRUE(PressOnPoint(w, 292));
        DragPoint(w, 300);
        DropPoint(w, x);
        EXPECT_EQ(Listed(List()), (Rows{{8000, "a"}, {16000, "b"}, {24001, "c"}})) << x;
    }
}

TEST_F(PointHandlersTest, ListsAreKeptPerFileWhileTheProgramRuns) {
    Open("a.wav");
    AddFoundPoints(w, {Point(8000, "a1"), Point(39 * kRate)});
    Open("b.wav");
    EXPECT_TRUE(List().points.empty());
    Load("a.wav");
    EXPECT_EQ(Listed(List()), (Rows{{8000, "a1"}, {39 * kRate, ""}}));
    EXPECT_EQ(List().undo.size(), 1u) << "the same file: its history too";
    // Written again shorter, the same file (as a divide in place leaves it): the points inside it
    // stay, without a history that would bring back the others.
    Load("b.wav");
    Open("a.wav", 20 * kRate);
    EXPECT_EQ(Listed(List()), (Rows{{8000, "a1"}}));
    EXPECT_TRUE(List().undo.empty());
    // Another file under the name is not the same file.
    Load("b.wav");
    ASSERT_EQ(std::rename(temp.File("b.wav").c_str(), temp.File("a.wav").c_str()), 0);
    Load("a.wav");
    EXPECT_TRUE(List().points.empty());
}

}  // namespace
