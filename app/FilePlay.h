#pragma once
// File play from the slider's second, and the slider. UI thread.
class WindowPort;

void FilePlayCommand(WindowPort& w);           // FPLAY (id 2)
void FileRefillTick(WindowPort& w);            // timer FileRefill
void FileDisplayTick(WindowPort& w);           // timer FileDisplay
void SliderMoved(WindowPort& w, int code, int position);  // TB_* code; position for 4, 5
