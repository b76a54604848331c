// Placeholder until this module is built.
#include "wave/WaveLayout.h"
