// A frame of moving sprites, transforms only: every sprite moved (x and y in one write, as the
// sprite benchmarks move them), then every world matrix read, as the batcher reads it. The
// transforms belong to real geometries, made one after another as a game makes them, so the
// memory they lie in is as spread out as in the sprite programs.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "platform/RegisterTypes.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"

namespace {

using calvane::Transform;
using calvane::TransformPtr;
using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::GeometryPtr;
using calvane::geometry::Vertex;

// The sprite programs run the driver's threads beside the main one, so their reference counts
// are atomic operations; one thread started and joined makes them so here too.
void as_in_a_threaded_program() {
  static const bool once = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)once;
}

std::vector<GeometryPtr> make_sprites(int n) {
  as_in_a_threaded_program();
  std::vector<GeometryPtr> list;
  for (int i = 0; i < n; ++i) {
    auto g = Geometry::create(rt::Record::make({{"primitive_type", 4}}));
    for (int k = 0; k < 6; ++k)
      g->add(Vertex::create(Vector::create(k & 1 ? 8 : 0, k & 2 ? 8 : 0, 0, 1)));
    list.push_back(g);
  }
  return list;
}

// A geometry's transform alone (the geometry-only sprite program).
void BM_MoveAndClean(benchmark::State& state) {
  zerv::register_types();
  auto sprites = make_sprites(static_cast<int>(state.range(0)));
  double t = 0;
  for (auto _ : state) {
    t += 1;
    for (const GeometryPtr& g : sprites) g->transform->get_pos()->set_xy(t, t * 0.5);
    for (const GeometryPtr& g : sprites)
      benchmark::DoNotOptimize(g->transform->get_world()->matrix.get());
  }
  state.SetItemsProcessed(state.iterations() * sprites.size());
}

// An engine sprite's pair: the entity's transform, moved and checked by the scene's update,
// and its geometry's transform under it (identity local part), read by the batcher.
void BM_MoveAndCleanUnderParent(benchmark::State& state) {
  zerv::register_types();
  auto sprites = make_sprites(static_cast<int>(state.range(0)));
  std::vector<TransformPtr> parents;
  for (const GeometryPtr& g : sprites) {
    parents.push_back(Transform::create());
    g->transform->set_parent(parents.back());
  }
  double t = 0;
  for (auto _ : state) {
    t += 1;
    for (const TransformPtr& p : parents) p->get_pos()->set_xy(t, t * 0.5);
    for (const TransformPtr& p : parents) p->clean_check();
    for (const GeometryPtr& g : sprites)
      benchmark::DoNotOptimize(g->transform->get_world()->matrix.get());
  }
  state.SetItemsProcessed(state.iterations() * sprites.size());
}

BENCHMARK(BM_MoveAndClean)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAndCleanUnderParent)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
