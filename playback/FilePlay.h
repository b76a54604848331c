#pragma once
// File play from the slider's second, the STOP command and the slider. UI thread.
class MainWindow;

void FilePlayCommand(MainWindow& window);           // FPLAY (id 2)
void StopCommand(MainWindow& window);               // STOP (id 3)
void FileRefillTick(MainWindow& window);            // timer 1
void FileDisplayTick(MainWindow& window);           // timer 2
void SliderMoved(MainWindow& window, int code, int position);  // TB_* code; position for 4, 5
