#pragma once
// Edit play of the region from the divide point. UI thread.
class MainWindow;

void EditPlayCommand(MainWindow& window);     // EPLAY (id 8)
void FollowCommand(MainWindow& window);       // "S" (id 9)
void EditRefillTick(MainWindow& window);      // timer 3
void EditDisplayTick(MainWindow& window);     // timer 4
void EditPlayStopBranch(MainWindow& window);  // STOP's steps while edit play runs
