#pragma once
// The records that follow the document: the output ring opened in its format, the block chain
// emptied. UI thread.
#include "wave/Document.h"
#include "write/InPlaceChange.h"

struct Session;

// Loads the document's path (filled by the caller), after the recovery of an interrupted change
// of it (write/InPlaceChange.h); *recovered (when not null) gets what the recovery found, which
// the caller shows when a journal was left alone or the recovery failed, and a recovery that
// blocks the file refuses the load (LoadRefusal::Recovering). Once the header has been read, the
// output ring is reopened in its format, also when the file then cannot be opened; a device that
// cannot play the format leaves the ring closed and play silent. Result and *why as
// LoadDocument's.
int LoadSession(Session& s, LoadRefusal* why = nullptr, RecoveryReport* recovered = nullptr);
// Empties the document, closes the ring and frees the chain.
void CloseSession(Session& s);
