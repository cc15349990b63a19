#pragma once
// How the C heap treats memory that a drawing program frees every frame.
#include <cstddef>

namespace zerv::native {

// Freed memory at the top of the heap that stays with the process for the next frame, and the
// extra the heap asks of the kernel each time it grows. The GL driver allocates its per-frame
// buffers while a frame is drawn and frees them once the frame is shown; glibc gives the
// heap's freed top back above 128 KiB, so every frame faulted the same pages in again. Drawing
// 10,000 sprites that was about 1 MiB and 200 page faults a frame; kept, the main thread's
// frame took 0.57 times as long. The bound leaves room for frames several times that, while a
// screen that frees far more at once (loading) still gives the rest back.
inline constexpr std::size_t kKeptHeapTop = std::size_t{8} << 20;
inline constexpr std::size_t kHeapGrowthPad = std::size_t{1} << 20;

// Sets both, once at start-up, before the first frame. Leaves alone the size from which a
// block is mapped on its own (a program fixes that for itself), but fixing anything here also
// ends glibc's own raising of that size as large blocks are freed: it stays at glibc's 128 KiB
// unless the program sets it.
void keep_frame_heap();

}  // namespace zerv::native
