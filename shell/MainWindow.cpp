// Placeholder until this module is built.
#include "shell/MainWindow.h"
