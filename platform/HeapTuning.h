// The process's heap settings for the GL driver, made once at program start (main and the
// benchmarks that stand in for the program), before any window or context exists.
#pragma once

namespace platform {

// Keeps up to 32 MB of freed heap and serves blocks up to 32 MB from the heap (see HeapTuning.cpp);
// later calls do nothing. Does nothing outside glibc.
void keepDriverBlocksOnTheHeap();

} // namespace platform
