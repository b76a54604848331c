#pragma once
// The Divide command (id 11): dialog 104, the split worker behind the progress dialog, reopen.
class MainWindow;

void DivideCommand(MainWindow& window);
