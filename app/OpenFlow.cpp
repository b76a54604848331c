#include "app/OpenFlow.h"

#include <cstring>
#include <string>

#include "app/LoadSession.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "app/ZoomBox.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "resources/Texts.h"

namespace {

constexpr size_t kTitleBytes = 256;

// "Marrowcleft <file name>", cut to the title buffer at a whole UTF-8 character.
void ShowTitle(WindowPort& w, const char* fileName) {
    std::string title = std::string("Marrowcleft ") + fileName;
    if (title.size() >= kTitleBytes) {
        size_t keep = kTitleBytes - 1;
        // The first byte dropped must not continue a character that is kept.
        while (keep > 0 && (static_cast<unsigned char>(title[keep]) & 0xC0) == 0x80)
            --keep;
        title.resize(keep);
    }
    w.SetTitle(title.c_str());
}

// After a failed load the document still describes the file that was open; its path goes back
// with it, so that later writes and reopens do not act on the path that failed.
void RestorePreviousPath(Session& s) {
    Document& doc = s.document;
    if (!doc.IsOpen())
        return;
    StorePath(doc, s.openedPath.c_str());
    SetFileName(doc);
}

}  // namespace

int StorePath(Document& doc, const char* path) {
    if (!PathFits(path))
        return 0;
    std::memcpy(doc.path, path, std::strlen(path) + 1);
    return 1;
}

int OpenPath(WindowPort& w) {
    Session& session = w.Records();
    Document& doc = session.document;
    w.PressStop();
    SetFileName(doc);

    LoadRefusal why = LoadRefusal::None;
    if (!LoadSession(session, &why)) {
        if (why == LoadRefusal::Unsupported)
            ShowMessageBox(OwnerWidget(w.Owner()), texts::kUnsupportedFormat, nullptr,
                           MB_ICONEXCLAMATION);
        // A file that failed after its header was read has left no document to show.
        if (!doc.IsOpen())
            session.overview.Clear();
        RestorePreviousPath(session);
        return 0;
    }
    session.openedPath = doc.path;
    // What a divide or a join later checks the file against: the one read now.
    doc.stamp = {};
    doc.readHandle.Stamp(&doc.stamp);
    session.overview.Start(OverviewJobOf(doc));
    FollowDocument(session.points, doc);
    w.ShowPoints(-1);

    ShowTitle(w, doc.fileName);
    w.SetSliderMaximum(static_cast<int>(doc.totalFrames / doc.rate));
    w.ShowSliderSecond(0);
    w.SetTimeText("00:00");
    InitChain(session.chain, doc.rate * doc.FrameBytes(), 0);
    BuildZoomList(w);
    w.SetScrollRange(0, 0, 0, 0);
    // The view shows the empty region, the band the new format line and total.
    w.PaintView(Columns::Reuse);
    w.RepaintBand();
    return 1;
}

void ReopenAfterWrite(WindowPort& w) {
    Session& session = w.Records();
    if (PathExists(session.document.path)) {
        OpenPath(w);
    } else {
        CloseSession(session);
        session.overview.Clear();
        FollowDocument(session.points, session.document);
        w.ShowPoints(-1);
        w.SetTitle("Marrowcleft");
    }
    // A closed document leaves the view's surface as it was: it must show that no region is left.
    w.PaintView(Columns::Reuse);
    w.RepaintBand();
}
