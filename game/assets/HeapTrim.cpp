#include "game/assets/HeapTrim.h"

// Any C library header names the library (__GLIBC__) before it is asked about.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void giveBackFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void keepLargeBlocksOffTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
