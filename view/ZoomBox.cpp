#include "view/ZoomBox.h"

#include <algorithm>

#include "shell/MainWindow.h"
#include "view/ZoomList.h"

void BuildZoomList(MainWindow& window) {
    QComboBox* box = window.zoomBox;
    box->clear();
    for (uint32_t value : ZoomValues(window.session().document.rate))
        box->addItem(QString::fromStdString(ZoomEntryText(value)));
    // Selecting from code notifies nothing: zoom changes at the next Pickup or user choice.
    if (box->count() > kDefaultZoomEntry)
        box->setCurrentIndex(kDefaultZoomEntry);
}

void ZoomFromBox(MainWindow& window) {
    Session& session = window.session();
    const QByteArray text = window.zoomBox->currentText().left(15).toUtf8();
    const uint32_t rate = session.document.rate;
    // An empty box keeps the zoom, which may be a faster file's: it too must not pass the rate.
    session.view.zoom = std::min(ZoomFromText(text.constData(), rate, session.view.zoom), rate);
}
