/*
 * Checks two small utilities. The object pool hands out objects its factory built ahead of time,
 * last in first out. When the pool is dry it makes extra objects that it does not count. The
 * action list runs the last pushed action first, does nothing when empty, and lets a running
 * action push the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/utility/ActionList.h"
#include "game/utility/ObjectPool.h"

namespace {

TEST(ObjectPool, FilledByItsFactoryAndEmptiedLastInFirstOut) {
  int made = 0;
  utility::ObjectPool<int> pool([&made] { return std::make_shared<int>(++made); }, 3);
  EXPECT_EQ(pool.get_size(), 3);
  // The factory ran three times at construction and made 1, 2 and 3, so the first get returns 3,
  // the last one stored.
  EXPECT_EQ(*pool.get(), 3);
  EXPECT_EQ(*pool.get(), 2);
  EXPECT_EQ(*pool.get(), 1);
  // Dry: a fresh object that the pool does not count.
  EXPECT_EQ(*pool.get(), 4);
  EXPECT_EQ(pool.get_size(), 0);
}

TEST(ObjectPool, ReturnedObjectsComeBackFirstEvenStrangersAndDuplicates) {
  utility::ObjectPool<int> pool([] { return std::make_shared<int>(0); }, 1);
  auto stranger = std::make_shared<int>(7);
  // Returning an object the pool never made, and returning it twice, both count: the size goes
  // from 1 to 3.
  pool.ret(stranger);
  pool.ret(stranger);
  EXPECT_EQ(pool.get_size(), 3);
  EXPECT_EQ(pool.get(), stranger);
  EXPECT_EQ(pool.get(), stranger);
}

TEST(ActionList, RunsTheLastPushedActionFirst) {
  action::ActionList list;
  std::string ran;
  for (char c : std::string("ABC")) list.pushAction([&ran, c] { ran += c; });
  EXPECT_EQ(list.get_size(), 3);
  while (list.get_size() > 0) list.triggerNextAction();
  EXPECT_EQ(ran, "CBA");
}

TEST(ActionList, AnEmptyListPopsNothingAndTriggersNothing) {
  action::ActionList list;
  EXPECT_FALSE(list.popAction());
  list.triggerNextAction();
  EXPECT_EQ(list.get_size(), 0);
}

TEST(ActionList, AnActionMayQueueTheNextStep) {
  action::ActionList list;
  std::vector<int> ran;
  list.pushAction([&] {
    ran.push_back(1);
    // The inner push happens while the first action runs, so the second trigger finds it and runs
    // it.
    list.pushAction([&] { ran.push_back(2); });
  });
  list.triggerNextAction();
  list.triggerNextAction();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(list.get_size(), 0);
}

}  // namespace
