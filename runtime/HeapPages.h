#pragma once
// Huge pages for the heap's settled part.
//
// A frame walks tens of thousands of small objects (transforms, vectors, geometries, their
// stores) that were allocated one after another on the heap. On 4 KiB pages nearly every one
// of them costs a TLB miss of its own; on 2 MiB pages a few hundred entries cover the whole
// scene. The kernel gives huge pages to anonymous memory only where asked (the usual
// "madvise" setting), and the allocator's heap grows by small steps that are never asked.
//
// `advise_heap_pages` is called once a frame. When the heap has grown past what was already
// asked for, it marks the new whole 2 MiB blocks for huge pages (later faults there get them at
// once; a fraction of a millisecond) and hands the blocks already in use to a thread of its own
// that gathers them into huge pages, a copy of several milliseconds a block that no frame
// waits for. It is only advice: where the kernel cannot, or the heap is not the allocator's (a
// sanitizer's own allocator), nothing happens and nothing is reported.
#include <cstddef>

namespace rt {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct HeapPagesStep {
  std::size_t advised = 0;  // bytes newly marked for huge pages by this call
  // Blocks in use to be gathered into huge pages: [gather_from, gather_to), empty if equal.
  std::size_t gather_from = 0, gather_to = 0;
};

HeapPagesStep advise_heap_pages();

// Waits until the gathering thread has done what it was given (tests, measurements).
void settle_heap_pages();

// The step over a heap given by the caller, for tests: [begin, end) is the heap as it stands,
// `advised_end` the end of the blocks asked for so far (0: none yet), `advise` the kernel call.
HeapPagesStep advise_pages(std::size_t begin, std::size_t end, std::size_t& advised_end,
                           int (*advise)(void*, std::size_t, int));

}  // namespace rt
