#include "app/LoadSession.h"

#include "app/Session.h"

int LoadSession(Session& s, LoadRefusal* why, RecoveryReport* recovered) {
    LoadRefusal cause = LoadRefusal::None;
    const int loaded = LoadDocument(s.document, &cause, recovered);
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
