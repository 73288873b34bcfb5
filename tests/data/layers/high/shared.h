// The high layer's copy of a name that low has too.
#pragma once
