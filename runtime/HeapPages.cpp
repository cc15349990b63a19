#include "runtime/HeapPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace rt {

namespace {
std::size_t down(std::size_t a) { return a & ~(kHugePage - 1); }
std::size_t up(std::size_t a) { return down(a + kHugePage - 1); }

// Where the allocator's heap begins, read once; 0 when the process has none (a sanitizer's
// allocator maps its own memory instead).
std::size_t heap_begin() {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return 0;
  std::size_t begin = 0;
  char line[512];
  while (std::fgets(line, sizeof line, maps)) {
    if (!std::strstr(line, "[heap]")) continue;
    unsigned long long b = 0;
    if (std::sscanf(line, "%llx-", &b) == 1) begin = static_cast<std::size_t>(b);
    break;
  }
  std::fclose(maps);
  return begin;
}

int os_advise(void* at, std::size_t length, int advice) { return ::madvise(at, length, advice); }
}  // namespace

HeapPagesStep advise_pages(std::size_t begin, std::size_t end, HeapPagesState& state,
                           int (*advise)(void*, std::size_t, int)) {
  HeapPagesStep step;
  const std::size_t first = up(begin), last = down(end);
  if (state.advised_end == 0) state.advised_end = state.collapsed_end = first;
  // The heap was trimmed below what was asked: the blocks past its end are gone, and when it
  // grows again they are new memory to ask for.
  if (last < state.advised_end) state.advised_end = std::max(first, last);
  if (state.collapsed_end > state.advised_end) state.collapsed_end = state.advised_end;
  if (last > state.advised_end) {
    advise(reinterpret_cast<void*>(state.advised_end), last - state.advised_end, MADV_HUGEPAGE);
    step.advised = last - state.advised_end;
    state.advised_end = last;
  }
  if (state.collapsed_end < state.advised_end) {
    const std::size_t n = std::min(kCollapsePerCall, state.advised_end - state.collapsed_end);
    // Refused (an older kernel, a block still changing): the block keeps its small pages, and
    // the kernel's own scanner may still gather it later.
    advise(reinterpret_cast<void*>(state.collapsed_end), n, MADV_COLLAPSE);
    step.collapsed = n;
    state.collapsed_end += n;
  }
  return step;
}

HeapPagesStep advise_heap_pages() {
  static const std::size_t begin = heap_begin();
  static HeapPagesState state;
  if (begin == 0) return {};
  const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  if (end <= begin) return {};
  return advise_pages(begin, static_cast<std::size_t>(end), state, os_advise);
}

}  // namespace rt
