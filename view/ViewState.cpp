// Placeholder until this module is built.
#include "view/ViewState.h"
