// Placeholder until this module is built.
#include "platform/Dialogs.h"
