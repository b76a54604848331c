// Placeholder until this module is built.
#include "region/BlockChain.h"
