#pragma once
// Huge pages for the heap's settled part.
//
// A frame walks tens of thousands of small objects (transforms, vectors, geometries, their
// stores) that were allocated one after another on the heap. On 4 KiB pages nearly every one
// of them costs a TLB miss of its own; on 2 MiB pages a few hundred entries cover the whole
// scene. The kernel gives huge pages to anonymous memory only where asked (the usual
// "madvise" setting), and the allocator's heap grows by small steps that are never asked.
//
// `advise_heap_pages` is called once a frame: when the heap has grown past what was already
// asked for, it marks the new whole 2 MiB blocks for huge pages (later faults there get them
// at once) and gathers the blocks already in use into huge pages a few at a time, so that no
// frame pays for more than `kCollapsePerCall` bytes of copying. It is only advice: where the
// kernel cannot, or the heap is not the allocator's (a sanitizer's own allocator), nothing
// happens and nothing is reported.
#include <cstddef>

namespace rt {

struct HeapPagesStep {
  std::size_t advised = 0;    // bytes newly marked for huge pages by this call
  std::size_t collapsed = 0;  // bytes asked to be gathered into huge pages by this call
};

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
inline constexpr std::size_t kCollapsePerCall = std::size_t(16) << 20;

HeapPagesStep advise_heap_pages();

// The same over a range given by the caller, for tests: [begin, end) is the heap as it stands,
// `state` what earlier calls over it asked for.
struct HeapPagesState {
  std::size_t advised_end = 0;    // end of the blocks marked so far (0: none yet)
  std::size_t collapsed_end = 0;  // end of the blocks gathered so far
};
HeapPagesStep advise_pages(std::size_t begin, std::size_t end, HeapPagesState& state,
                           int (*advise)(void*, std::size_t, int));

}  // namespace rt
