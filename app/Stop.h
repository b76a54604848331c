#pragma once
// STOP, and the part of it that belongs to each play. UI thread.
class WindowPort;

// STOP (id 3): ends either play. Does nothing while no document is open.
void StopCommand(WindowPort& w);
// STOP's part for file play: the file timers end.
void FilePlayStopBranch(WindowPort& w);
// STOP's part for edit play: the play mark and the point edit go back to where the play
// started; the edit timers end.
void EditPlayStopBranch(WindowPort& w);
