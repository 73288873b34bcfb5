// Layer low: two includes run up (highOnly.h, sub/nested.h), the others do not.
#include "coreOnly.h"
#include "highOnly.h"
#include "shared.h"
#include <sub/nested.h>
#include <vector>
