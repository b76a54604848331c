// Placeholder until this module is built.
#include "view/Surface.h"
