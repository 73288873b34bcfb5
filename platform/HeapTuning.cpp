// Heap tuning for the software rasteriser. Mesa's software rasteriser allocates and frees blocks
// of a few hundred kilobytes for every draw. With glibc's defaults each free gives the top of the
// heap back to the kernel and the next draw faults it in again page by page, which costs more
// than the drawing: keep up to 32 MB of freed heap. Blocks up to 32 MB (glibc's largest threshold)
// come from the heap too: a texture or frame buffer made as a fresh mapping pays a page fault for
// every page it touches, about 10 ms for a 1024x768 one on a virtual machine, where a reused heap
// block pays none.
#include "HeapTuning.h"

#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void keepDriverBlocksOnTheHeap() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
    });
#endif
}

void releaseFreedHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace platform
