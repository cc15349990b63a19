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

// The environment switch that turns the restart below off ("0").
inline constexpr const char* kHugeHeapSwitch = "OSTREVEL_HUGE_HEAP";

// Called first thing in main: restarts the program, once, on its own executable with the same
// arguments, working folder and open files, with glibc's tunable that puts the heap on
// transparent huge pages (glibc.malloc.hugetlb=1) added to any tunables already set. glibc
// reads its tunables only as a process starts, and the heap must be marked before its pages
// are first touched: marked later, what a program built at start stays on small pages, so a
// frame walking a scene's sprites misses the TLB at every hop. In the restarted program the
// environment reads as before again, so the programs it starts are left as they were.
// Does nothing (and the program runs on as it was started) when the switch is "0", when the
// tunable is already named, when the kernel gives huge pages without asking or not at all,
// when the heap is not glibc's own (the sanitizers, valgrind), under a debugger or tracer,
// when the program was started through the dynamic loader by hand, or when anything fails.
void restart_with_huge_page_heap(char** argv);

}  // namespace zerv::native
