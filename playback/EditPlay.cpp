// Placeholder until this module is built.
#include "playback/EditPlay.h"
void EditPlayCommand(MainWindow&) {}
void FollowCommand(MainWindow&) {}
void EditRefillTick(MainWindow&) {}
void EditDisplayTick(MainWindow&) {}
void EditPlayStopBranch(MainWindow&) {}
