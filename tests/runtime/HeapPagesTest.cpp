#include <gtest/gtest.h>
#include <sys/mman.h>

#include <string>
#include <vector>

#include "runtime/HeapPages.h"

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace {

struct Call {
  std::size_t at, length;
  int advice;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;
int refuse = 0;  // what the fake kernel answers

int record(void* at, std::size_t length, int advice) {
  calls.push_back({reinterpret_cast<std::size_t>(at), length, advice});
  return refuse;
}

constexpr std::size_t MiB = std::size_t(1) << 20;
constexpr std::size_t kBase = std::size_t(0x40000000);  // a 2 MiB boundary

// One frame's heap end, the calls it must make and what it reports.
struct Frame {
  std::string what;
  std::size_t end;
  std::vector<Call> expected;
};

void play(std::size_t begin, const std::vector<Frame>& frames) {
  rt::HeapPagesState state;
  for (const Frame& f : frames) {
    calls.clear();
    const rt::HeapPagesStep step = rt::advise_pages(begin, f.end, state, record);
    EXPECT_EQ(calls, f.expected) << f.what;
    std::size_t advised = 0, collapsed = 0;
    for (const Call& c : f.expected) (c.advice == MADV_HUGEPAGE ? advised : collapsed) += c.length;
    EXPECT_EQ(step.advised, advised) << f.what;
    EXPECT_EQ(step.collapsed, collapsed) << f.what;
  }
}

TEST(HeapPages, AGrowingHeapIsAskedForOnceAndGatheredABudgetAFrame) {
  const std::size_t b = kBase + 4096;  // the heap starts inside a block: that block is skipped
  const std::size_t first = kBase + 2 * MiB;
  play(b, {
              {"a heap smaller than one whole block asks nothing", b + MiB, {}},
              {"its first whole block",
               first + 2 * MiB + 100,
               {{first, 2 * MiB, MADV_HUGEPAGE}, {first, 2 * MiB, MADV_COLLAPSE}}},
              {"growth inside the last block asks nothing", first + 4 * MiB - 1, {}},
              {"40 MiB more: marked at once, gathered 16 MiB at a time",
               first + 42 * MiB,
               {{first + 2 * MiB, 40 * MiB, MADV_HUGEPAGE},
                {first + 2 * MiB, 16 * MiB, MADV_COLLAPSE}}},
              {"the next frame gathers the next 16 MiB",
               first + 42 * MiB,
               {{first + 18 * MiB, 16 * MiB, MADV_COLLAPSE}}},
              {"then the rest", first + 42 * MiB, {{first + 34 * MiB, 8 * MiB, MADV_COLLAPSE}}},
              {"a settled heap asks nothing", first + 42 * MiB + 5, {}},
          });
}

TEST(HeapPages, BlocksTrimmedAwayAreAskedForAgainWhenTheHeapRegrows) {
  const std::size_t b = kBase;
  play(b, {
              {"first", b + 8 * MiB, {{b, 8 * MiB, MADV_HUGEPAGE}, {b, 8 * MiB, MADV_COLLAPSE}}},
              {"trimmed to 3 MiB: nothing to ask", b + 3 * MiB, {}},
              {"regrown to 8 MiB: the three blocks past the kept one are new memory",
               b + 8 * MiB,
               {{b + 2 * MiB, 6 * MiB, MADV_HUGEPAGE}, {b + 2 * MiB, 6 * MiB, MADV_COLLAPSE}}},
              {"trimmed below its first whole block, then regrown",
               b + MiB,
               {}},
              {"", b + 4 * MiB, {{b, 4 * MiB, MADV_HUGEPAGE}, {b, 4 * MiB, MADV_COLLAPSE}}},
          });
}

TEST(HeapPages, AKernelThatRefusesIsAskedNoMoreForTheSameBlocks) {
  refuse = -1;
  const std::size_t b = kBase;
  play(b, {
              {"refused", b + 4 * MiB, {{b, 4 * MiB, MADV_HUGEPAGE}, {b, 4 * MiB, MADV_COLLAPSE}}},
              {"not asked again", b + 4 * MiB, {}},
          });
  refuse = 0;
}

TEST(HeapPages, TheProcessOwnHeapIsAdvisedOnceForWhatItHolds) {
  // Whatever this process's allocator is (a sanitizer's has no heap of this kind), asking
  // twice over the same heap asks for nothing new the second time.
  std::vector<std::vector<char>> held;
  for (int i = 0; i < 64; ++i) held.emplace_back(64 * 1024, char(i));  // some growth
  rt::advise_heap_pages();
  for (int i = 0; i < 8; ++i) rt::advise_heap_pages();  // gathers what the budget left
  EXPECT_EQ(rt::advise_heap_pages().advised, 0u);
  EXPECT_EQ(rt::advise_heap_pages().collapsed, 0u);
}

}  // namespace
