// The C heap's policy as the game and the benchmarks set it at start-up, seen through what the
// heap holds from the system (mallinfo2). Built without the sanitizers, which replace the C
// heap, and each case runs in a process of its own, since the policy is the process's.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "game/assets/HeapTrim.h"
#include "platform/native/HeapPolicy.h"

namespace {

constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;

std::size_t held() { return mallinfo2().arena; }
std::size_t mapped() { return mallinfo2().hblkhd; }

// A block the compiler cannot see unused: it may otherwise drop a malloc and its free.
char* take(std::size_t bytes) {
  char* block = static_cast<char*>(std::malloc(bytes));
  block[0] = 1;
  asm volatile("" : : "r"(block) : "memory");
  return block;
}

// What a frame does to the heap: blocks the size of the driver's (64 KiB, under any mapping
// bound) allocated back to back, written, then all freed. Returns how much of what the heap
// grew by for them it still holds afterwards.
struct Frame {
  std::size_t grew, kept;
};
Frame run_frame(std::size_t bytes) {
  // The list's own buffer is made first: grown between the blocks, it would hold the heap's
  // top up above the ones freed below it.
  std::vector<char*> blocks;
  blocks.reserve(bytes / (64 * kKiB) + 1);
  const std::size_t before = held();
  for (std::size_t done = 0; done < bytes; done += 64 * kKiB) blocks.push_back(take(64 * kKiB));
  const std::size_t during = held();
  for (char* b : blocks) std::free(b);
  const std::size_t after = held();
  return {during - before, after > before ? after - before : 0};
}

// Runs `check` in a child process after `policy`; the child's exit code is the verdict, and
// what it printed shows on failure.
void in_own_process(const std::function<void()>& policy, const std::function<bool()>& check) {
  EXPECT_EXIT(
      {
        policy();
        std::exit(check() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

void no_policy() {}
void frame_policy() { zerv::native::keep_frame_heap(); }
// As the game starts: its bound for large blocks first, then the platform's start-up.
void game_policy() {
  keepLargeBlocksOffTheHeap();
  zerv::native::keep_frame_heap();
}

struct FrameCase {
  const char* name;
  void (*policy)();
  std::size_t frame_bytes;
  bool kept;  // the frame's pages stay for the next frame (else given back but the pad)
};

class HeapPolicy : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HeapPolicy, AFramesFreedBlocksAtTheTopStayOnlyUpToTheKeptSize) {
  const FrameCase c = GetParam();
  in_own_process(c.policy, [&c] {
    const Frame f = run_frame(c.frame_bytes);
    std::fprintf(stderr, "frame of %zu KiB: heap grew %zu KiB, kept %zu KiB\n",
                 c.frame_bytes / kKiB, f.grew / kKiB, f.kept / kKiB);
    if (c.kept) return f.kept + 64 * kKiB >= f.grew && f.grew + 64 * kKiB >= c.frame_bytes;
    // Given back, all but the growth pad (none at all without the policy).
    return f.grew + 64 * kKiB >= c.frame_bytes && f.kept <= zerv::native::kHeapGrowthPad + 64 * kKiB;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HeapPolicy,
    ::testing::Values(
        // glibc's own policy gives a 2 MiB frame back (what made every frame fault its pages).
        FrameCase{"WithoutPolicy2MiBGivenBack", no_policy, 2 * kMiB, false},
        FrameCase{"Frame2MiBKept", frame_policy, 2 * kMiB, true},
        FrameCase{"Frame6MiBKept", frame_policy, 6 * kMiB, true},
        FrameCase{"Game2MiBKept", game_policy, 2 * kMiB, true},
        // Freeing far more than a frame (a screen's loading) still gives it back.
        FrameCase{"Frame24MiBGivenBack", frame_policy, 24 * kMiB, false},
        FrameCase{"Game24MiBGivenBack", game_policy, 24 * kMiB, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's memory rests on its large blocks (decoded pictures, unpacked files) each being
// mapped alone and unmapped when freed; the frame policy must not take that back into the heap.
TEST(HeapPolicyGame, LargeBlocksAreStillMappedAloneUnderTheFramePolicy) {
  in_own_process(game_policy, [] {
    const std::size_t before = mapped();
    char* block = take(300 * kKiB);
    const std::size_t during = mapped();
    std::free(block);
    const std::size_t after = mapped();
    std::fprintf(stderr, "mapped alone: %zu KiB before, %zu during, %zu after\n", before / kKiB,
                 during / kKiB, after / kKiB);
    return during >= before + 300 * kKiB && after == before;
  });
}

}  // namespace
