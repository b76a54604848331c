// Placeholder until this module is built.
#include "divide/SplitWriter.h"
