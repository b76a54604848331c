// Placeholder until this module is built.
#include "playback/OutputRing.h"
