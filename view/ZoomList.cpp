// Placeholder until this module is built.
#include "view/ZoomList.h"
