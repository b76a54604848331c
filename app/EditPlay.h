#pragma once
// Edit play of the region from the divide point. UI thread.
class WindowPort;

void EditPlayCommand(WindowPort& w);     // EPLAY (id 8)
void FollowCommand(WindowPort& w);       // "S" (id 9)
void EditRefillTick(WindowPort& w);      // timer EditRefill
void EditDisplayTick(WindowPort& w);     // timer EditDisplay
