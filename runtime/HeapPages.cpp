#include "runtime/HeapPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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

// The gathering thread and what it is given. Made once and never destroyed: the thread is
// detached and may still be waiting when the program's statics are torn down.
struct Gatherer {
  std::mutex lock;
  std::condition_variable wake, done;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  bool busy = false;

  void give(std::size_t from, std::size_t to) {
    {
      std::lock_guard<std::mutex> hold(lock);
      ranges.emplace_back(from, to);
    }
    wake.notify_one();
  }

  void run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      wake.wait(hold, [this] { return !ranges.empty(); });
      auto [from, to] = ranges.front();
      ranges.erase(ranges.begin());
      busy = true;
      hold.unlock();
      // A block at a time, so that a block the heap has meanwhile given back is refused alone
      // (the kernel answers for an unmapped range with an error and changes nothing), and
      // a refused block keeps its small pages.
      for (std::size_t at = from; at < to; at += kHugePage)
        ::madvise(reinterpret_cast<void*>(at), kHugePage, MADV_COLLAPSE);
      hold.lock();
      busy = false;
      if (ranges.empty()) done.notify_all();
    }
  }
};

Gatherer* gatherer() {
  static Gatherer* g = [] {
    auto* made = new Gatherer;
    std::thread([made] { made->run(); }).detach();
    return made;
  }();
  return g;
}
}  // namespace

HeapPagesStep advise_pages(std::size_t begin, std::size_t end, std::size_t& advised_end,
                           int (*advise)(void*, std::size_t, int)) {
  HeapPagesStep step;
  const std::size_t first = up(begin), last = down(end);
  if (advised_end == 0) advised_end = first;
  // The heap was trimmed below what was asked: the blocks past its end are gone, and when it
  // grows again they are new memory to ask for.
  if (last < advised_end) advised_end = std::max(first, last);
  if (last > advised_end) {
    advise(reinterpret_cast<void*>(advised_end), last - advised_end, MADV_HUGEPAGE);
    step.advised = last - advised_end;
    step.gather_from = advised_end;
    step.gather_to = last;
    advised_end = last;
  }
  return step;
}

HeapPagesStep advise_heap_pages() {
  static const std::size_t begin = heap_begin();
  static std::size_t advised_end = 0;
  if (begin == 0) return {};
  const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  if (end <= begin) return {};
  HeapPagesStep step = advise_pages(begin, static_cast<std::size_t>(end), advised_end, os_advise);
  if (step.gather_to > step.gather_from) gatherer()->give(step.gather_from, step.gather_to);
  return step;
}

void settle_heap_pages() {
  Gatherer* g = gatherer();
  std::unique_lock<std::mutex> hold(g->lock);
  g->done.wait(hold, [g] { return g->ranges.empty() && !g->busy; });
}

}  // namespace rt
