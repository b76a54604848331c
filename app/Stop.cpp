#include "app/Stop.h"

#include "app/PointEdit.h"
#include "app/Session.h"
#include "app/WindowPort.h"

void StopCommand(WindowPort& w) {
    Session& s = w.Records();
    if (!s.document.IsOpen()) return;
    if (s.transport.state == FilePlay) FilePlayStopBranch(w);
    if (s.transport.state == EditPlay) EditPlayStopBranch(w);
    ResetOutput(s.ring);
    s.transport.state = Stopped;
}

void FilePlayStopBranch(WindowPort& w) {
    w.KillTimer(TimerId::FileRefill);
    w.KillTimer(TimerId::FileDisplay);
}

void EditPlayStopBranch(WindowPort& w) {
    Session& s = w.Records();
    s.view.playMark = s.transport.editPlayStart;
    ShowPoint(w, s.transport.editPlayStart);
    w.KillTimer(TimerId::EditRefill);
    w.KillTimer(TimerId::EditDisplay);
}
