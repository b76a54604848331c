#pragma once
// The records that follow the document: the output ring opened in its format, the block chain
// emptied. UI thread.
#include "wave/Document.h"

struct Session;

// Loads the document's path (filled by the caller). Once the header has been read, the output
// ring is reopened in its format, also when the file then cannot be opened; a device that cannot
// play the format leaves the ring closed and play silent. Result, *why and *recovered as
// LoadDocument's.
int LoadSession(Session& s, LoadRefusal* why = nullptr, RecoveryReport* recovered = nullptr);
// Empties the document, closes the ring and frees the chain.
void CloseSession(Session& s);
