#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/Pool.h"

namespace {
// Each test has pools of its own, so what another test left in one does not show.
template <int N>
struct Tag;
template <int N>
using SmallPool = rt::Pool<16, 8, Tag<N>>;

uintptr_t at(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

struct Probe {
  explicit Probe(int v, int* alive) : v(v), alive(alive) { ++*alive; }
  ~Probe() { --*alive; }
  int v;
  int* alive;
  char pad[40];
};
}  // namespace

// What the pool is for: pieces taken one after another lie one after another, whatever their
// sizes, so a pass over objects made in turn reads memory in turn.
TEST(Pool, PiecesTakenInTurnLieInTurn) {
  auto& pool = SmallPool<1>::get();
  const size_t units[] = {1, 3, 8, 2, 5};
  std::vector<void*> taken;
  for (size_t u : units) taken.push_back(pool.take(u));
  for (size_t i = 1; i < taken.size(); ++i)
    EXPECT_EQ(at(taken[i]), at(taken[i - 1]) + 16 * units[i - 1]) << "piece " << i;
  EXPECT_EQ(at(taken[0]) % 64, 0u);
  for (size_t i = 0; i < taken.size(); ++i) pool.give(taken[i], units[i]);
}

// A piece given back goes to the next piece of its size, lowest address first; other sizes
// are cut from the block as before.
TEST(Pool, GivenBackPiecesAreTakenAgainLowestFirst) {
  auto& pool = SmallPool<2>::get();
  void* a = pool.take(2);
  void* b = pool.take(2);
  void* c = pool.take(2);
  pool.give(c, 2);
  pool.give(a, 2);
  void* other = pool.take(3);
  EXPECT_NE(other, a);
  EXPECT_NE(other, c);
  EXPECT_EQ(pool.take(2), a);
  EXPECT_EQ(pool.take(2), c);
  EXPECT_GT(at(pool.take(2)), at(other));  // none left: cut anew
  pool.give(b, 2);
}

// Pieces past the largest pooled size, and pieces that outgrow a block, come from the heap and
// go back to it; nothing is taken for nothing.
TEST(Pool, EdgesOfThePool) {
  auto& pool = SmallPool<3>::get();
  EXPECT_EQ(pool.take(0), nullptr);
  pool.give(nullptr, 4);
  void* big = pool.take(9);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(at(big) % 64, 0u);
  std::memset(big, 0xab, 9 * 16);
  pool.give(big, 9);
  // More than a block's worth of pieces: the next block is started when one does not fit.
  const size_t per_block = SmallPool<3>::kBlockBytes / (8 * 16);
  std::vector<void*> many;
  for (size_t i = 0; i < per_block + 2; ++i) many.push_back(pool.take(8));
  for (void* p : many) {
    ASSERT_NE(p, nullptr);
    std::memset(p, 0, 8 * 16);
  }
  for (void* p : many) pool.give(p, 8);
}

// Shared objects made through the allocator: one piece for the object and its count, given
// back when the last owner and the last weak reference are gone, then taken by the next.
TEST(Pool, SharedObjectsThroughTheAllocator) {
  using P = rt::Pool<16, 16, Tag<4>>;
  int alive = 0;
  auto first = std::allocate_shared<Probe>(rt::PoolAllocator<Probe, P>{}, 7, &alive);
  auto second = std::allocate_shared<Probe>(rt::PoolAllocator<Probe, P>{}, 8, &alive);
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(first->v, 7);
  EXPECT_EQ(second->v, 8);
  // One piece each, next to each other.
  const uintptr_t gap = at(second.get()) - at(first.get());
  EXPECT_GE(gap, sizeof(Probe));
  EXPECT_LT(gap, sizeof(Probe) + 64);

  const void* piece_of_first = first.get();
  std::weak_ptr<Probe> watch = first;
  first.reset();
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(watch.expired());
  // Still held by the weak reference: a new object does not take it.
  auto third = std::allocate_shared<Probe>(rt::PoolAllocator<Probe, P>{}, 9, &alive);
  EXPECT_NE(static_cast<const void*>(third.get()), piece_of_first);
  watch.reset();
  auto fourth = std::allocate_shared<Probe>(rt::PoolAllocator<Probe, P>{}, 10, &alive);
  EXPECT_EQ(static_cast<const void*>(fourth.get()), piece_of_first);
  second.reset();
  third.reset();
  fourth.reset();
  EXPECT_EQ(alive, 0);
}
