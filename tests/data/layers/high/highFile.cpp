// Layer high: every include goes down or stays in its own layer.
#include "coreOnly.h"
#include "highOnly.h"
#include "lowOnly.h"
#include "shared.h"
#include "sub/nested.h"
