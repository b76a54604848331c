// Placeholder until this module is built.
#include "region/Pickup.h"
void PickupCommand(MainWindow&) {}
