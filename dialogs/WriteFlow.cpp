#include "dialogs/WriteFlow.h"

#include "app/OpenFlow.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "platform/Dialogs.h"
#include "platform/Interrupts.h"

ProgressEnd WriteDocument(WindowPort& w, ProgressWorker worker,
                          const std::function<void()>& afterDone) {
    w.PressStop();
    // The overview's worker holds its own handle on the file, which the writer opens alone.
    w.Records().overview.Stop();
    w.Records().document.readHandle.Close();
    const ProgressEnd end = RunProgressDialog(OwnerWidget(w.Owner()), std::move(worker));
    // A signal that came during the write ends the program now that the write is over.
    EndIfInterrupted();
    if (end == ProgressEnd::Done && afterDone)
        afterDone();
    ReopenAfterWrite(w);
    return end;
}
