#include "dialogs/WriteFlow.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/FilePlay.h"
#include "app/Navigation.h"
#include "app/OpenFlow.h"
#include "app/Pickup.h"
#include "app/ScrollCodes.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "app/ZoomBox.h"
#include "platform/Dialogs.h"
#include "platform/Interrupts.h"
#include "platform/PathText.h"
#include "view/TimeText.h"

namespace {

// Where the user was in the document before the write.
struct Place {
    int sliderSecond = 0;
    bool region = false;
    int regionSecond = 0;
    std::string zoom;
    int scrollPosition = 0;
};

Place PlaceOf(WindowPort& w) {
    const Session& s = w.Records();
    return {w.SliderSecond(), s.chain.count > 0,
            int(s.region.regionStart / std::max<uint32_t>(s.document.rate, 1)), w.ZoomText(),
            w.ScrollPosition()};
}

// Back where the user was, as far as the file reopened still reaches: the region picked up
// again from its second at the zoom it had, the view scrolled as it was, the slider moved back.
void Restore(WindowPort& w, const Place& place) {
    const Document& doc = w.Records().document;
    if (!doc.IsOpen())
        return;
    const int lastSecond = int(doc.totalFrames / doc.rate);
    SelectZoomEntry(w, place.zoom);
    if (place.region) {
        w.ShowSliderSecond(std::min(place.regionSecond, lastSecond));
        PickupCommand(w);
        // Nor does the play mark stay where the old point was.
        w.Records().view.playMark = w.Records().view.dividePoint;
        ScrollView(w, SB_THUMBTRACK, place.scrollPosition);
    }
    const int second = std::min(place.sliderSecond, lastSecond);
    w.ShowSliderSecond(second);
    SliderMoved(w, TB_THUMBPOSITION, second);
    w.SetPointText("");
}

QString Tr(const char* text, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("Status", text, disambiguation);
}

}  // namespace

std::string WrittenText(const std::vector<WrittenFile>& files, uint32_t rate) {
    QString list;
    for (size_t i = 0; i < files.size(); ++i) {
        char length[32];
        FormatTimeText(length, sizeof length, uint32_t(files[i].frames), rate);
        const QString item = QStringLiteral("%1 (%2)").arg(
            QString::fromStdString(NameOf(files[i].path)), QString::fromLatin1(length));
        // English joins the last of many with "and", the others with a comma.
        const char* join = i + 1 == files.size() ? "last" : "between";
        list = list.isEmpty() ? item : Tr("%1、%2", join).arg(list, item);
    }
    return Tr("%1 を書き込みました").arg(list).toStdString();
}

ProgressEnd WriteDocument(WindowPort& w, DocumentWrite write) {
    w.PressStop();
    const Place place = PlaceOf(w);
    const uint32_t rate = w.Records().document.rate;
    // The overview's worker holds its own handle on the file, which the writer opens alone.
    w.Records().overview.Stop();
    w.Records().document.readHandle.Close();
    const ProgressEnd end = RunProgressDialog(OwnerWidget(w.Owner()), std::move(write.worker),
                                              write.firstPath.c_str(), write.cancel);
    // A signal that came during the write ends the program now that the write is over.
    EndIfInterrupted();
    if (end == ProgressEnd::Done) {
        if (write.afterDone)
            write.afterDone();
        w.ShowStatus(WrittenText(write.outputs, rate).c_str());
    }
    ReopenAfterWrite(w);
    Restore(w, place);
    return end;
}
