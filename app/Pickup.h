#pragma once
// Pickup (id 4): loads up to 32 seconds of the open document from the slider's second into the
// block chain of one-second blocks, 256 MiB at most (fewer seconds when a second is larger than
// 8 MiB, none when it is larger than 256 MiB), takes the zoom from the zoom box, resets the view and the divide point to the
// region's start, repaints, sets the view scroll bar and clicks STOP. The read handle's file
// position is the same afterwards. Does nothing when no document is open. UI thread.
class WindowPort;

void PickupCommand(WindowPort& w);
