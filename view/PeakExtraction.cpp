// Placeholder until this module is built.
#include "view/PeakExtraction.h"
