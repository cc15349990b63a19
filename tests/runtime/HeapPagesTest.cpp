#include <gtest/gtest.h>
#include <sys/mman.h>

#include <string>
#include <vector>

#include "runtime/HeapPages.h"

namespace {

struct Call {
  std::size_t at, length;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

int record(void* at, std::size_t length, int advice) {
  EXPECT_EQ(advice, MADV_HUGEPAGE);
  calls.push_back({reinterpret_cast<std::size_t>(at), length});
  return -1;  // a refusal changes nothing: the same blocks are not asked for again
}

constexpr std::size_t MiB = std::size_t(1) << 20;
constexpr std::size_t kBase = std::size_t(0x40000000);  // a 2 MiB boundary

// One frame's heap end, the blocks it marks (and hands on to be gathered) and why.
struct Frame {
  std::string what;
  std::size_t end;
  std::vector<Call> marked;
};

void play(std::size_t begin, const std::vector<Frame>& frames) {
  std::size_t advised_end = 0;
  for (const Frame& f : frames) {
    calls.clear();
    const rt::HeapPagesStep step = rt::advise_pages(begin, f.end, advised_end, record);
    EXPECT_EQ(calls, f.marked) << f.what;
    if (f.marked.empty()) {
      EXPECT_EQ(step.advised, 0u) << f.what;
      EXPECT_EQ(step.gather_from, step.gather_to) << f.what;
    } else {
      EXPECT_EQ(step.advised, f.marked[0].length) << f.what;
      EXPECT_EQ(step.gather_from, f.marked[0].at) << f.what;
      EXPECT_EQ(step.gather_to, f.marked[0].at + f.marked[0].length) << f.what;
    }
  }
}

TEST(HeapPages, OnlyWholeBlocksTheHeapHasNewlyGrownIntoAreAskedFor) {
  const std::size_t b = kBase + 4096;  // the heap starts inside a block: that block is skipped
  const std::size_t first = kBase + 2 * MiB;
  play(b, {
              {"a heap smaller than one whole block", b + MiB, {}},
              {"its first whole block", first + 2 * MiB + 100, {{first, 2 * MiB}}},
              {"growth inside the last block", first + 4 * MiB - 1, {}},
              {"40 MiB more, in one call", first + 42 * MiB, {{first + 2 * MiB, 40 * MiB}}},
              {"a settled heap, refused before or not", first + 42 * MiB + 5, {}},
          });
}

TEST(HeapPages, BlocksTrimmedAwayAreAskedForAgainWhenTheHeapRegrows) {
  const std::size_t b = kBase;
  play(b, {
              {"first", b + 8 * MiB, {{b, 8 * MiB}}},
              {"trimmed to 3 MiB", b + 3 * MiB, {}},
              {"regrown: the blocks past the kept one are new memory",
               b + 8 * MiB,
               {{b + 2 * MiB, 6 * MiB}}},
              {"trimmed below its first whole block", b + MiB, {}},
              {"regrown from there", b + 4 * MiB, {{b, 4 * MiB}}},
          });
}

TEST(HeapPages, TheProcessOwnHeapIsAskedForOnceForWhatItHolds) {
  // Whatever this process's allocator is (a sanitizer's has no heap of this kind), asking
  // again over the same heap asks for nothing new, and the gathering finishes.
  std::vector<std::vector<char>> held;
  for (int i = 0; i < 64; ++i) held.emplace_back(64 * 1024, char(i));
  rt::advise_heap_pages();
  rt::settle_heap_pages();
  const rt::HeapPagesStep again = rt::advise_heap_pages();
  EXPECT_EQ(again.advised, 0u);
  EXPECT_EQ(again.gather_from, again.gather_to);
  rt::settle_heap_pages();
  for (const auto& h : held) EXPECT_EQ(h[100], h[0]);  // the gathered memory still holds it
}

}  // namespace
