// Placeholder until this module is built.
#include "shell/OpenFile.h"
