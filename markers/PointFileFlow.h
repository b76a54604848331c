#pragma once
// "Import…" and "Export…": the list of points read from and written to point files (cue sheets,
// Audacity label files, lists), through the file dialogs. UI thread.
class WindowPort;

// Adds the points of a file the user chooses, as one change; a file that is not a point file,
// or has a point past the end of the recording, is refused with a message and changes nothing.
void ImportPointsCommand(WindowPort& w);
// Writes the list to a file the user names: a cue sheet for ".cue", a label file for ".txt",
// else a list. A cue sheet that had to round points says so.
void ExportPointsCommand(WindowPort& w);
