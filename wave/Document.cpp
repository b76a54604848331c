// Placeholder until this module is built.
#include "wave/Document.h"
