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
#include "write/WriteResult.h"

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

// Tells the user of a journal beside the file that nothing acted on, or of a recovery that
// failed: what was found, the file, and the journal.
void ShowRecovery(WindowPort& w, const char* path, const RecoveryReport& report) {
    std::string text;
    if (report.LeftAlone()) {
        text = texts::JournalLeftText(report.result);
    } else if (report.Blocks()) {
        const WriteResult cause = report.result == Recovery::InUse
                                      ? WriteResult::SourceInUse
                                      : InputCauseOf(report.finding.error);
        const std::string& subject = report.finding.subject.empty() ? std::string(path)
                                                                     : report.finding.subject;
        text = std::string(texts::kRecoveryFailed) + "\n" + texts::CauseText(cause) + ": " + subject;
    } else {
        return;
    }
    text += std::string("\n") + texts::kFileLabel + path + "\n" + texts::kJournalLabel +
            report.journalPath;
    ShowMessageBox(OwnerWidget(w.Owner()), text.c_str(), nullptr, MB_ICONEXCLAMATION);
}

}  // namespace

int StorePath(Document& doc, const char* path) {
    if (!PathFits(path))
        return 0;
    std::memcpy(doc.path, path, std::strlen(path) + 1);
    return 1;
}

int OpenPath(WindowPort& w, LoadRefusal* refusal) {
    Session& session = w.Records();
    Document& doc = session.document;
    w.PressStop();
    SetFileName(doc);

    LoadRefusal why = LoadRefusal::None;
    RecoveryReport recovered;
    const int loaded = LoadSession(session, &why, &recovered);
    if (refusal) *refusal = why;
    ShowRecovery(w, doc.path, recovered);
    if (!loaded) {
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
