/*
 * Tests an ordered map of string to int that stores its pairs in a shared wrapped map. Keys keep
 * the order in which they were first set, and setting a key again replaces its value in place.
 * Removing a key and setting it again moves it to the end. The value walk follows the key list as
 * it changes.
 */
#include "renderer/structural/OrderedMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using vesk::structural::OrderedMap;
using IntMap = OrderedMap<std::string, int>;

namespace {

// Each map wraps its own empty map, so no two tests share pairs.
std::shared_ptr<IntMap> make_map() {
  return std::make_shared<IntMap>(std::make_shared<IntMap::Map>());
}

std::vector<std::string> keys_of(const IntMap& m) {
  std::vector<std::string> out;
  for (auto it = m.keys(); it.hasNext();) out.push_back(it.next());
  return out;
}

}  // namespace

TEST(OrderedMap, KeepsFirstSetOrderAndReplacesValuesInPlace) {
  auto m = make_map();
  m->set("b", 1);
  m->set("a", 2);
  m->set("b", 3);
  EXPECT_EQ(keys_of(*m), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(m->get("b"), 3);
  EXPECT_EQ(m->toString(), "{b => 3, a => 2}");
  // Three sets over two keys leave only two pairs in the wrapped map.
  EXPECT_EQ(m->map->size(), 2u);
}

TEST(OrderedMap, RemovingAndSettingAgainMovesTheKeyToTheEnd) {
  auto m = make_map();
  m->set("a", 1);
  m->set("b", 2);
  EXPECT_TRUE(m->remove("a"));
  EXPECT_FALSE(m->exists("a"));
  m->set("a", 4);
  EXPECT_EQ(keys_of(*m), (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(m->remove("zzz"));
  EXPECT_EQ(keys_of(*m), (std::vector<std::string>{"b", "a"}));
  // Removing a missing key fails and leaves the order alone; getting it here yields 0.
  EXPECT_EQ(m->get("zzz"), 0);
}

TEST(OrderedMap, ValueWalkFollowsTheLiveKeyList) {
  auto m = make_map();
  m->set("a", 1);
  m->set("b", 2);
  m->set("c", 3);
  std::vector<int> seen;
  for (auto it = m->iterator(); it->hasNext();) {
    int v = it->next();
    seen.push_back(v);
    // Removing the key just returned moves the next one into the place already passed.
    if (v == 1) m->remove("a");
    if (v == 3) m->set("d", 4);
  }
  // Trace: 1 is returned and "a" is removed, so "b" skips into index 0 and the next step yields 3.
  // Then "d" is appended after 3, so 4 is still reached.
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

TEST(OrderedMap, EmptyMapWalksNothing) {
  auto wrapped = std::make_shared<IntMap::Map>();
  auto m = std::make_shared<IntMap>(wrapped);
  EXPECT_FALSE(m->keys().hasNext());
  EXPECT_FALSE(m->iterator()->hasNext());
  EXPECT_EQ(m->toString(), "{}");
  m->set("x", 9);
  EXPECT_EQ(wrapped->at("x"), 9);  // the wrapped map holds the pairs, not a copy
}
