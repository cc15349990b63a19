/*
 * Tests a red-black binary search tree ordered by a compare function, whose nodes keep subtree
 * counts and colours and whose values are also held in an array. Checker walks every node for key
 * order, red links leaning left only, equal black heights, correct counts, and an array that
 * matches toArray. sound() wraps Checker so each test can assert it after a change. Fixed cases
 * pin insertion shapes, order queries and traversals, and a seeded random run compares inserts and
 * removals with a std::map. Other cases cover null values, equal but distinct keys, iterator
 * snapshots, a missing compare function and creation by name.
 */
#include "renderer/structural/BalancedBST.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "renderer/RegisterTypes.h"
#include "runtime/Reflect.h"

using vesk::structural::BalancedBST;
using vesk::structural::BalancedBSTTraverseMethod;
using vesk::structural::NodeColor;

namespace {

using IntTree = BalancedBST<int, std::string>;

// Three-way compare returning -1, 0 or 1; the checker reads any result of 0 or more as not-less.
int by_value(const int& a, const int& b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Keys that are distinct objects but may compare as equal, as geometry keys are.
struct Key {
  // Only order is compared; serial tells apart key objects that compare as equal.
  int order;
  int serial;
};
using KeyPtr = std::shared_ptr<Key>;
using KeyTree = BalancedBST<KeyPtr, std::shared_ptr<std::string>>;

// Two keys with different serials but the same order are the same key to the tree.
int by_order(const KeyPtr& a, const KeyPtr& b) {
  return a->order < b->order ? -1 : (a->order > b->order ? 1 : 0);
}

// Every rule the tree promises after a change, checked node by node.
template <typename Tree>
struct Checker {
  const Tree& tree;
  // Keeps only the first fault found, so the message names the earliest one.
  std::string fault;

  // Returns the black height of the subtree, or -1 after recording a fault.
  int walk(const typename Tree::Node* n, const typename Tree::Node* low,
           const typename Tree::Node* high) {
    // An empty link has black height 0.
    if (!n) return 0;
    // low and high are the nearest ancestors the node must lie strictly between. In the tree 2 1
    // 3, node 3 is checked against low 2 and no high.
    if (low && tree.compare(low->key, n->key) >= 0) return fail("keys out of order");
    if (high && tree.compare(n->key, high->key) >= 0) return fail("keys out of order");
    // Red links may lean left only.
    if (tree.is_red(n->right.get())) return fail("red right link");
    if (tree.is_red(n) && tree.is_red(n->left.get())) return fail("red node with a red left child");
    // For a leaf, the expected count is 1 + 0 + 0 = 1.
    int count = 1 + tree.node_count(n->left.get()) + tree.node_count(n->right.get());
    if (n->nodecount != count) return fail("wrong node count");
    int l = walk(n->left.get(), low, n);
    int r = walk(n->right.get(), n, high);
    if (l < 0 || r < 0) return -1;
    if (l != r) return fail("unequal black heights");
    // A red node adds nothing to the height, so a black leaf returns 1 and a red leaf returns 0.
    return l + (tree.is_red(n) ? 0 : 1);
  }
  int fail(const char* what) {
    if (fault.empty()) fault = what;
    return -1;
  }

  ::testing::AssertionResult check(bool root_black = true) {
    walk(tree.root.get(), nullptr, nullptr);
    // root_black is false only where a removal may leave the root red, as after removing an absent
    // key.
    if (fault.empty() && root_black && tree.is_red(tree.root.get())) fault = "red root";
    // Comparing the held array with a freshly built toArray catches an array left stale after a
    // change.
    if (fault.empty() && *tree.array() != tree.toArray()) fault = "stale value array";
    if (!fault.empty()) return ::testing::AssertionFailure() << fault;
    return ::testing::AssertionSuccess();
  }
};

template <typename Tree>
::testing::AssertionResult sound(const Tree& tree, bool root_black = true) {
  // A fresh Checker for each call, so a fault never carries over from one check to the next.
  return Checker<Tree>{tree, {}}.check(root_black);
}

void fill(IntTree& t, std::initializer_list<int> keys) {
  for (int k : keys) t.insert(k, std::to_string(k));
}

// Pre-order keys with "*" marking red nodes.
std::string shape(const IntTree& t) {
  std::string out;
  t.traverse_node(t.root.get(), BalancedBSTTraverseMethod::order_pre, [&](const auto& n) {
    out += (out.empty() ? "" : " ") + std::to_string(n.key) + (n.color ? "*" : "");
  });
  return out;
}

TEST(BalancedBST, EmptyTreeAnswersAbsence) {
  IntTree t(by_value);
  EXPECT_EQ(t.size(), 0);
  EXPECT_EQ(t.depth(), 0);
  EXPECT_TRUE(t.get_empty());
  EXPECT_TRUE(t.toArray().empty());
  EXPECT_TRUE(t.keys().empty());
  EXPECT_FALSE(t.find(1).has_value());
  EXPECT_FALSE(t.contains(1));
  // rank counts the keys smaller than its argument, which is 0 when there are none.
  EXPECT_EQ(t.rank(1), 0);
  EXPECT_FALSE(t.select(0).has_value());
  EXPECT_FALSE(t.smallest().has_value());
  EXPECT_FALSE(t.largest().has_value());
  EXPECT_FALSE(t.floor(1).has_value());
  EXPECT_FALSE(t.ceil(1).has_value());
  EXPECT_FALSE(t.remove(1));
  // Nothing to take away: both report false and the tree stays empty and usable.
  EXPECT_FALSE(t.remove_smallest());
  EXPECT_FALSE(t.remove_largest());
  EXPECT_TRUE(t.get_empty());
  t.insert(4, "4");
  EXPECT_TRUE(sound(t));
  EXPECT_EQ(t.size(), 1);
  EXPECT_EQ(t.depth(), 1);
}

TEST(BalancedBST, InsertionShapes) {
  struct Case {
    std::vector<int> keys;
    std::string shape;
    int depth;
  };
  // Inserting 3, 1, 2 rotates 2 to the root, and 1 to 7 ends perfectly balanced. 1 to 10 leaves 6
  // and 9 as red left children, so the longest path 4, 8, 6, 5 gives depth 4.
  const Case cases[] = {
      {{3, 1, 2}, "2 1 3", 2},
      {{1, 2, 3, 4, 5, 6, 7}, "4 2 1 3 6 5 7", 3},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "4 2 1 3 8 6* 5 7 10 9*", 4},
  };
  for (const auto& c : cases) {
    IntTree t(by_value);
    for (int k : c.keys) t.insert(k, std::to_string(k));
    EXPECT_EQ(shape(t), c.shape);
    EXPECT_EQ(t.depth(), c.depth);
    EXPECT_EQ(t.size(), static_cast<int>(c.keys.size()));
    EXPECT_TRUE(sound(t));
  }
}

TEST(BalancedBST, OrderQueries) {
  IntTree t(by_value);
  fill(t, {20, 30, 10});
  struct Case {
    const char* what;
    std::optional<int> got, want;
  };
  // rank counts strictly smaller keys: rank(25) is 2 (10 and 20) and rank(99) is 3. select is
  // zero-based, so select(1) is 20, and 3 and -1 are out of range. floor and ceil of a held key
  // return that key.
  const Case cases[] = {
      {"floor(25)", t.floor(25), 20}, {"ceil(25)", t.ceil(25), 30},
      {"floor(5)", t.floor(5), {}},   {"ceil(35)", t.ceil(35), {}},
      {"floor(20)", t.floor(20), 20}, {"ceil(20)", t.ceil(20), 20},
      {"rank(25)", t.rank(25), 2},    {"rank(10)", t.rank(10), 0},
      {"rank(99)", t.rank(99), 3},    {"select(1)", t.select(1), 20},
      {"select(3)", t.select(3), {}}, {"select(-1)", t.select(-1), {}},
      {"smallest", t.smallest(), 10}, {"largest", t.largest(), 30},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(t.keys(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(t.toArray(), (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(*t.find(20), "20");
}

TEST(BalancedBST, TraversalOrders) {
  IntTree t(by_value);
  fill(t, {3, 1, 2});
  auto order = [&](BalancedBSTTraverseMethod m) {
    std::vector<int> seen;
    t.traverse_node(t.root.get(), m, [&](const auto& n) { seen.push_back(n.key); });
    return seen;
  };
  EXPECT_EQ(order(BalancedBSTTraverseMethod::order_pre), (std::vector<int>{2, 1, 3}));
  // order_retain visits keys in sorted order.
  EXPECT_EQ(order(BalancedBSTTraverseMethod::order_retain), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(order(BalancedBSTTraverseMethod::order_post), (std::vector<int>{1, 3, 2}));
}

TEST(BalancedBST, EqualKeyReplacesValueAndKeepsHeldKey) {
  KeyTree t(by_order);
  auto held = std::make_shared<Key>(Key{5, 1});
  auto twin = std::make_shared<Key>(Key{5, 2});
  t.insert(held, std::make_shared<std::string>("first"));
  // The second insert has an equal order, so it replaces only the value; the tree keeps the key
  // object it already held.
  t.insert(twin, std::make_shared<std::string>("second"));
  EXPECT_EQ(t.size(), 1);
  EXPECT_EQ(*t.find(held), "second");
  EXPECT_EQ(t.smallest(), held);
}

TEST(BalancedBST, NullValueReadsAbsentYetIsRemovable) {
  KeyTree t(by_order);
  auto held = std::make_shared<Key>(Key{5, 1});
  auto twin = std::make_shared<Key>(Key{5, 2});
  t.insert(held, std::make_shared<std::string>("first"));
  // A null value reads as absent to find and contains ...
  t.insert(twin, nullptr);
  EXPECT_EQ(t.find(twin), nullptr);
  // The node remains with a null value, so the size is still 1, but the key no longer counts as
  // contained.
  EXPECT_FALSE(t.contains(held));
  EXPECT_EQ(t.size(), 1);
  // ... and still leaves the tree when asked to.
  EXPECT_TRUE(t.remove(held));
  EXPECT_TRUE(t.get_empty());
}

TEST(BalancedBST, IteratorKeepsTheValuesOfItsTime) {
  IntTree t(by_value);
  fill(t, {1, 2, 3});
  // The iterator copies the values at the moment it is made, so the later removal does not change
  // what it yields.
  auto before = t.iterator();
  EXPECT_TRUE(t.remove(2));
  auto after = t.iterator();
  EXPECT_EQ(std::vector<std::string>(before.begin(), before.end()),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.end()),
            (std::vector<std::string>{"1", "3"}));

  // Emptying the tree while walking a snapshot visits every entry once.
  std::vector<std::string> walked;
  // Each pass removes the visited key and inserts 100, replacing it on later passes. The snapshot
  // still yields only 1 and 3, never 100.
  for (const auto& v : t.iterator()) {
    walked.push_back(v);
    t.remove(std::stoi(v));
    t.insert(100, "100");
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(t.keys(), (std::vector<int>{100}));
}

TEST(BalancedBST, FailedRemovalKeepsTheArrayAndNextInsertBlackensRoot) {
  IntTree t(by_value);
  fill(t, {1, 2, 3});
  // The array pointer is held so its identity can be compared after the changes.
  auto array = t.array();
  EXPECT_FALSE(t.remove(7));
  EXPECT_EQ(t.array(), array);  // the very same array object
  // The absent key still ran the removal, which can leave the root red, so the root colour rule is
  // relaxed for this check.
  EXPECT_TRUE(sound(t, false));
  t.insert(0, "0");
  EXPECT_TRUE(sound(t));
  // Insert puts a new array object in place and leaves the old one untouched at 3 entries.
  EXPECT_NE(t.array(), array);
  EXPECT_EQ(array->size(), 3u);
}

TEST(BalancedBST, RemovingTheEnds) {
  IntTree t(by_value);
  fill(t, {5, 1, 9, 3, 7});
  EXPECT_TRUE(t.remove_smallest());
  EXPECT_TRUE(sound(t));
  EXPECT_TRUE(t.remove_largest());
  EXPECT_TRUE(sound(t));
  EXPECT_EQ(t.keys(), (std::vector<int>{3, 5, 7}));
  while (t.remove_largest()) EXPECT_TRUE(sound(t));
  EXPECT_TRUE(t.get_empty());
  EXPECT_EQ(t.size(), 0);
}

TEST(BalancedBST, ComparingWithoutACompareFunctionRaises) {
  // Built without a compare function. size, remove on an empty tree and the first insert need no
  // comparison; the second insert has to compare, and it throws.
  IntTree t;
  EXPECT_EQ(t.size(), 0);
  EXPECT_FALSE(t.remove(1));  // an empty tree compares nothing
  try {
    t.insert(1, "1");
    t.insert(2, "2");
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
}

// Thousands of seeded random insertions and removals (keys drawn from a small range, so new key
// objects often compare equal to held ones) against a std::map, with every invariant checked
// after every operation.
TEST(BalancedBST, RandomOperationsKeepEveryInvariant) {
  for (unsigned seed : {1u, 7u, 2024u}) {
    std::mt19937 rng(seed);
    KeyTree t(by_order);
    std::map<int, std::pair<KeyPtr, std::string>> model;
    int serial = 0;
    for (int step = 0; step < 4000; ++step) {
      // 300 possible orders over 4000 steps make repeated orders common.
      int order = static_cast<int>(rng() % 300);
      auto key = std::make_shared<Key>(Key{order, ++serial});
      // Values 0 to 4 insert (about half of the steps), 5 to 7 remove by key, 8 removes the
      // smallest and 9 removes the largest.
      unsigned op = rng() % 10;
      bool root_black = true;
      if (op < 5) {
        auto text = std::to_string(serial);
        t.insert(key, std::make_shared<std::string>(text));
        // try_emplace behaves like the tree: the first key object stored for an order stays.
        auto [it, added] = model.try_emplace(order, key, text);
        if (!added) it->second.second = text;  // the held key stays
      } else if (op < 8) {
        bool removed = t.remove(key);
        ASSERT_EQ(removed, model.erase(order) == 1) << "seed " << seed << " step " << step;
        // Only a removal that failed may leave the root red, so the root rule is relaxed just
        // then.
        root_black = removed;
      } else if (op == 8) {
        ASSERT_EQ(t.remove_smallest(), !model.empty());
        if (!model.empty()) model.erase(model.begin());
      } else {
        ASSERT_EQ(t.remove_largest(), !model.empty());
        if (!model.empty()) model.erase(std::prev(model.end()));
      }
      ASSERT_TRUE(sound(t, root_black)) << "seed " << seed << " step " << step;
      ASSERT_EQ(t.size(), static_cast<int>(model.size()));

      // Lookups agree with the model for one probe per step.
      auto probe = std::make_shared<Key>(Key{static_cast<int>(rng() % 300), 0});
      auto m = model.find(probe->order);
      auto found = t.find(probe);
      ASSERT_EQ(found != nullptr, m != model.end());
      if (found) {
        ASSERT_EQ(*found, m->second.second);
      }
      // lower_bound finds the first order not below the probe, which is both where the rank count
      // stops and the ceiling.
      auto below = model.lower_bound(probe->order);
      ASSERT_EQ(t.rank(probe), static_cast<int>(std::distance(model.begin(), below)));
      auto c = t.ceil(probe);
      // ceil must return the very key object the tree holds, compared by pointer.
      ASSERT_EQ(c, below == model.end() ? nullptr : below->second.first);
    }
    std::vector<KeyPtr> held;
    for (const auto& [order, entry] : model) held.push_back(entry.first);
    EXPECT_EQ(t.keys(), held);  // the key objects first inserted, in order
    // Removing what is left in random order empties the tree soundly.
    std::shuffle(held.begin(), held.end(), rng);
    for (const auto& k : held) {
      ASSERT_TRUE(t.remove(k));
      ASSERT_TRUE(sound(t));
    }
    EXPECT_TRUE(t.get_empty());
  }
}

TEST(BalancedBST, ReachableByName) {
  calvane::register_types();
  // The runtime compare receives runtime values, so it unwraps both ints and wraps by_value's
  // result.
  rt::Function compare = [](const rt::Args& a) {
    return rt::Value(by_value(a[0].as_int(), a[1].as_int()));
  };
  // Created by its dotted name, with the compare function as its only constructor argument.
  auto tree = rt::ClassRegistry::instance().create("vesk.structural.BalancedBST", {compare});
  ASSERT_TRUE(tree);
  for (int k : {30, 10, 20}) rt::call(*tree, "insert", {k, std::to_string(k)});
  EXPECT_EQ(rt::call(*tree, "size"), rt::Value(3));
  EXPECT_EQ(rt::call(*tree, "find", {20}), rt::Value("20"));
  // An absent key reads as null through the runtime interface.
  EXPECT_TRUE(rt::call(*tree, "find", {25}).is_null());
  EXPECT_EQ(rt::call(*tree, "floor", {25}), rt::Value(20));
  // empty is read as a property, not called as a method.
  EXPECT_EQ(rt::get(*tree, "empty"), rt::Value(false));
  auto keys = rt::call(*tree, "keys").as_array();
  ASSERT_EQ(keys->size(), 3u);
  EXPECT_EQ((*keys)[0], rt::Value(10));
  // Removes 10, so 20 becomes the smallest key.
  EXPECT_EQ(rt::call(*tree, "remove_smallest"), rt::Value(true));
  EXPECT_EQ(rt::call(*tree, "smallest"), rt::Value(20));
}

}  // namespace
