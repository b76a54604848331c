// Placeholder until this module is built.
#include "join/JoinWriter.h"
