// The balanced tree as the batchers use it: keys that are shared objects compared field by
// field, shared values, a walk over the value array every frame and single re-insertions when
// a geometry's key changes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "renderer/structural/BalancedBST.h"

namespace {

struct Key {
  int depth;
  int texture;
  int serial;
};
using KeyPtr = std::shared_ptr<Key>;
using ValuePtr = std::shared_ptr<int>;
using Tree = vesk::structural::BalancedBST<KeyPtr, ValuePtr>;

int compare(const KeyPtr& a, const KeyPtr& b) {
  if (a->depth != b->depth) return a->depth < b->depth ? -1 : 1;
  if (a->texture != b->texture) return a->texture < b->texture ? -1 : 1;
  if (a->serial != b->serial) return a->serial < b->serial ? -1 : 1;
  return 0;
}

std::vector<KeyPtr> shuffled_keys(int n) {
  std::mt19937 rng(42);
  std::vector<KeyPtr> keys;
  keys.reserve(n);
  for (int i = 0; i < n; ++i)
    keys.push_back(std::make_shared<Key>(Key{int(rng() % 8), int(rng() % 4), i}));
  std::shuffle(keys.begin(), keys.end(), rng);
  return keys;
}

void fill(Tree& tree, const std::vector<KeyPtr>& keys) {
  for (const auto& k : keys) tree.insert(k, std::make_shared<int>(k->serial));
}

// Building a tree of n entries, one insertion at a time, then reading its array once.
void Insert(benchmark::State& state) {
  auto keys = shuffled_keys(int(state.range(0)));
  for (auto _ : state) {
    Tree tree(compare);
    fill(tree, keys);
    benchmark::DoNotOptimize(tree.array()->size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Insert)->Arg(1000)->Arg(10000)->Arg(50000);

// Emptying a tree of n entries by key, in random order.
void Remove(benchmark::State& state) {
  auto keys = shuffled_keys(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<Tree>(compare);
    fill(*tree, keys);
    state.ResumeTiming();
    for (const auto& k : keys) tree->remove(k);
    benchmark::DoNotOptimize(tree->size());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Remove)->Arg(1000)->Arg(10000)->Arg(50000);

// The per-frame walk of an unchanged tree: the ready array, no tree traversal.
void Walk(benchmark::State& state) {
  Tree tree(compare);
  fill(tree, shuffled_keys(int(state.range(0))));
  for (auto _ : state) {
    long sum = 0;
    for (const auto& v : tree.iterator()) sum += *v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Walk)->Arg(1000)->Arg(10000)->Arg(50000);

// One geometry changing its key in a frame: take it out, put it back, walk the new array.
void RefreshOneThenWalk(benchmark::State& state) {
  auto keys = shuffled_keys(int(state.range(0)));
  Tree tree(compare);
  fill(tree, keys);
  size_t next = 0;
  for (auto _ : state) {
    const auto& k = keys[next++ % keys.size()];
    tree.remove(k);
    tree.insert(k, std::make_shared<int>(k->serial));
    long sum = 0;
    for (const auto& v : tree.iterator()) sum += *v;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(RefreshOneThenWalk)->Arg(1000)->Arg(10000)->Arg(50000);

}  // namespace
