#pragma once
// Opening the document's path into the records and the window, and reopening after a write.
// UI thread.
class WindowPort;
struct Document;
enum class LoadRefusal;

// Copies a path into the document, or refuses (0) one of more than kMaxPathChars characters.
int StorePath(Document& doc, const char* path);
// Stops any play, loads the document's path, resets the window for it and starts its overview
// (ending the previous one). 1 when loaded; an unsupported format is told to the user, and a
// failed load keeps the previous document. *why (may be null) receives the cause.
int OpenPath(WindowPort& w, LoadRefusal* why = nullptr);
// After a divide or a join has written: opens the document's path again, or closes the
// document when the write took its file away; the view and the band then show what is left.
void ReopenAfterWrite(WindowPort& w);
