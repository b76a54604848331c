#include "dialogs/WriteFlow.h"

#include "app/OpenFlow.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "platform/Dialogs.h"

ProgressEnd WriteDocument(WindowPort& w, ProgressWorker worker,
                          const std::function<void()>& afterDone) {
    w.PressStop();
    // The overview's worker holds its own handle on the file, which the writer opens alone.
    w.Records().overview.Stop();
    w.Records().document.readHandle.Close();
    const ProgressEnd end = RunProgressDialog(OwnerWidget(w.Owner()), std::move(worker));
    if (end == ProgressEnd::Done && afterDone)
        afterDone();
    ReopenAfterWrite(w);
    return end;
}
