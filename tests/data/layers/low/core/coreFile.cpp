// low/core reaching into the folder that holds it: low is a later layer than low/core.
#include "coreOnly.h"
#include "lowOnly.h"
