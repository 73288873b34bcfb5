// The process's heap policy for the GL driver: its settings, made once at program start (main and the
// benchmarks that stand in for the program) before any window or context exists, and the release of
// freed heap pages after the moments that free many buffers at once.
#pragma once

namespace platform {

// Keeps up to 32 MB of freed heap and serves blocks up to 32 MB from the heap (see HeapTuning.cpp);
// later calls do nothing. Does nothing outside glibc.
void keepDriverBlocksOnTheHeap();

// Gives the pages of freed heap blocks back to the system. The heap keeps freed blocks so that the
// driver's per-draw blocks are not faulted in again at every draw; buffers freed at a size change or
// after the start-up warm-up leave holes there that no draw reuses soon. Does nothing outside glibc.
void releaseFreedHeap();

} // namespace platform
