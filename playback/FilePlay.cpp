// Placeholder until this module is built.
#include "playback/FilePlay.h"
void FilePlayCommand(MainWindow&) {}
void StopCommand(MainWindow&) {}
void FileRefillTick(MainWindow&) {}
void FileDisplayTick(MainWindow&) {}
void SliderMoved(MainWindow&, int, int) {}
