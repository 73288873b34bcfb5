// Everything the framework offers, for code that wants all of it.
#pragma once
#if __has_include("ofConstants.h")
#include "ofConstants.h"
#endif
