#pragma once
// Loads up to 32 seconds from the slider's second into the block chain (Pickup, id 4).
class MainWindow;

void PickupCommand(MainWindow& window);
