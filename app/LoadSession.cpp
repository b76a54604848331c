#include "app/LoadSession.h"

#include "app/Session.h"

int LoadSession(Session& s, LoadRefusal* why, RecoveryReport* recovered) {
    // An interrupted in-place divide or join of the file is finished or undone before it is read.
    const RecoveryReport report = RecoverInterruptedWrite(s.document.path);
    if (recovered) *recovered = report;
    LoadRefusal cause = LoadRefusal::Recovering;
    const int loaded = !report.Blocks() && LoadDocument(s.document, &cause);
    if (loaded || cause == LoadRefusal::CannotOpen) {
        CloseOutput(s.ring);
        OpenOutput(s.ring, s.document.format);
    }
    if (why) *why = cause;
    return loaded;
}

void CloseSession(Session& s) {
    CloseDocument(s.document);
    CloseOutput(s.ring);
    if (s.chain.count > 0) FreeChain(s.chain);
}
