// Placeholder until this module is built.
#include "platform/File.h"
