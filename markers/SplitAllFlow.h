#pragma once
// "Split all…" (Ctrl+Shift+D): the dialog, then every chosen part written through the engine
// (all or nothing, verified) behind the progress dialog, whose Cancel removes what was written
// and leaves the source as it was; the status line says what was written. UI thread.
class WindowPort;

// Runs when a document is open; a damaged one is refused with a message that says how to mend it,
// a list with no point inside the file with a message that says how to add some.
void SplitAllCommand(WindowPort& w);
