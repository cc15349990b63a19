#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "renderer/math/Listener.h"

namespace {
struct Owner {
  calvane::LifeToken life;
  int calls = 0;
  void hit(double) { ++calls; }
};
}  // namespace

// A guarded handler calls its owner while the owner lives and nothing afterwards, also when
// later owners take over what the first one's token was.
TEST(Listener, GuardedHandlerOutlivesItsOwnerSafely) {
  auto owner = std::make_unique<Owner>();
  calvane::Listener h = calvane::guarded<&Owner::hit, double>(owner.get(), owner->life);
  calvane::Listener copy = h;
  h(1);
  copy(2);
  EXPECT_EQ(owner->calls, 2);
  EXPECT_TRUE(copy == (calvane::guarded<&Owner::hit, double>(owner.get(), owner->life)));
  owner.reset();
  std::vector<std::unique_ptr<Owner>> later;
  for (int i = 0; i < 64; ++i) later.push_back(std::make_unique<Owner>());
  h(3);
  copy(4);
  for (const auto& o : later) EXPECT_EQ(o->calls, 0);
}

// A copied owner is another owner: ending the copy leaves the original's handlers working.
TEST(Listener, CopiedTokenIsItsOwn) {
  Owner first;
  calvane::Listener h = calvane::guarded<&Owner::hit, double>(&first, first.life);
  { calvane::LifeToken copy = first.life; }
  h(1);
  EXPECT_EQ(first.calls, 1);
}

// Identity follows the owner's life, not only its address: an owner made where a freed one was
// binds a handler that is neither equal to the freed one's nor taken as bound by it.
TEST(Listener, AnOwnerAtAFreedOwnersAddressIsAnotherOwner) {
  alignas(Owner) unsigned char place[sizeof(Owner)];
  auto* first = new (place) Owner;
  const calvane::Listener left = calvane::guarded<&Owner::hit, double>(first, first->life);
  EXPECT_TRUE((calvane::is_bound<&Owner::hit, double>(left, first, first->life)));
  first->~Owner();
  auto* second = new (place) Owner;
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  const calvane::Listener own = calvane::guarded<&Owner::hit, double>(second, second->life);
  EXPECT_FALSE(left == own);
  EXPECT_FALSE((calvane::is_bound<&Owner::hit, double>(left, second, second->life)));
  EXPECT_TRUE((calvane::is_bound<&Owner::hit, double>(own, second, second->life)));
  left(1);
  own(2);
  EXPECT_EQ(second->calls, 1);
  second->~Owner();
}

// The hint an owner keeps beside its life: it leaves the life as it is, reads as "quiet" for a
// living owner only while raised, and ends with the owner: whoever takes over the slot starts
// without it, and a handler of the ended owner reads it as gone.
TEST(Listener, TheOwnersHintEndsWithItsLife) {
  auto first = std::make_unique<Owner>();
  const calvane::LifeToken::Watch w = first->life.watch();
  EXPECT_FALSE(first->life.hint());
  EXPECT_FALSE(w.gone_or_hinted());
  first->life.set_hint(true);
  EXPECT_TRUE(first->life.hint());
  EXPECT_TRUE(w.alive());
  EXPECT_TRUE(w.gone_or_hinted());
  first->life.set_hint(false);
  EXPECT_TRUE(w.alive());
  EXPECT_FALSE(w.gone_or_hinted());
  first->life.set_hint(true);
  first.reset();
  EXPECT_FALSE(w.alive());
  EXPECT_TRUE(w.gone_or_hinted());
  // The freed slot is the next one taken.
  Owner second;
  const calvane::LifeToken::Watch w2 = second.life.watch();
  ASSERT_EQ(w2.slot, w.slot);
  EXPECT_NE(w2.generation, w.generation);
  EXPECT_FALSE(second.life.hint());
  EXPECT_TRUE(w2.alive());
  EXPECT_FALSE(w2.gone_or_hinted());
  EXPECT_FALSE(w.alive());
  EXPECT_TRUE(w.gone_or_hinted());
}
