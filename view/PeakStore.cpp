// Placeholder until this module is built.
#include "view/PeakStore.h"
