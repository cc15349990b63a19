#include "platform/native/HeapPolicy.h"

// Any C library header names the library (__GLIBC__) before it is asked about.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zerv::native {

void keep_frame_heap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapTop));
  mallopt(M_TOP_PAD, static_cast<int>(kHeapGrowthPad));
#endif
}

}  // namespace zerv::native
