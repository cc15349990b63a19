// Batching alone, without GL: the batcher's per-geometry packing (transform, three float
// streams) against a plain loop writing the same floats from the same numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/RegisterTypes.h"
#include "platform/api/buffers/Float32Array.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"

namespace {

using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::GeometryPtr;
using calvane::geometry::Vertex;
using zerv::api::buffers::Float32Array;

constexpr int kVertsPerSprite = 6;

std::vector<GeometryPtr> make_sprites(int n) {
  std::vector<GeometryPtr> list;
  for (int i = 0; i < n; ++i) {
    auto g = Geometry::create(rt::Record::make({{"primitive_type", 4}}));
    for (int k = 0; k < kVertsPerSprite; ++k)
      g->add(Vertex::create(Vector::create(k & 1 ? 8 : 0, k & 2 ? 8 : 0, 0, 1)));
    g->transform->get_pos()->set_xy(i % 960, i % 640);
    list.push_back(g);
  }
  return list;
}

// One frame an iteration: `pack(i, sprite, at, t)` writes sprite i from float `at` of the
// streams, whose first float is `out`; t counts the frames. A moving variant moves the sprite
// there first (to x = t), so its transform recomputes its world matrix as in a frame where
// everything moves.
template <class Pack>
void each_frame(benchmark::State& state, const std::vector<GeometryPtr>& sprites,
                const float* out, Pack pack) {
  double t = 0;
  auto frame = [&] {
    int at = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
      pack(i, *sprites[i], at, t);
      at += kVertsPerSprite * 4;
    }
    benchmark::DoNotOptimize(out);
  };
  // The first frame packs every sprite from its objects: a steady frame is what is measured
  // (with one slow first frame timed, a large N ran a single iteration and measured the packing).
  frame();
  for (auto _ : state) {
    t += 1;
    frame();
  }
  state.SetItemsProcessed(state.iterations() * sprites.size());
}

// Each sprite packed as the batcher packs it, moved first with `move`. With `ahead`, the walk
// asks for the memory of the geometry ahead, as the batcher's walk does.
void geometry_batch(benchmark::State& state, bool move, bool ahead = false) {
  zerv::register_types();  // the platform clock that geometry keys read
  const int n = static_cast<int>(state.range(0));
  auto sprites = make_sprites(n);
  Float32Array P(n * kVertsPerSprite * 4), T(n * kVertsPerSprite * 4),
      C(n * kVertsPerSprite * 4), N;
  each_frame(state, sprites, reinterpret_cast<const float*>(P.data()),
             [&](size_t i, Geometry& g, int at, double t) {
               if (ahead) calvane::geometry::prefetch_batch(sprites, i);
               if (move) g.transform->get_pos()->set_x(t);
               g.batch(at, at, at, 0, P, T, C, N);
             });
}

void BM_GeometryBatch(benchmark::State& state) { geometry_batch(state, false); }
void BM_GeometryMoveAndBatch(benchmark::State& state) { geometry_batch(state, true); }
void BM_GeometryWalkAhead(benchmark::State& state) { geometry_batch(state, false, true); }
void BM_GeometryMoveAndWalkAhead(benchmark::State& state) { geometry_batch(state, true, true); }

// What packing would cost from a store of packed floats kept per geometry (twelve a vertex, as
// the vertex parts held them when last packed), with the world matrix still read through each
// geometry's transform: the floor for the geometry's own packed store, which adds its marks and
// checks to this. With `move`, every sprite is moved first, as in BM_GeometryMoveAndBatch.
void packed_store(benchmark::State& state, bool move) {
  zerv::register_types();
  const int n = static_cast<int>(state.range(0));
  auto sprites = make_sprites(n);
  std::vector<std::vector<float>> stores(sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i)
    for (const auto& v : sprites[i]->vertices)
      stores[i].insert(stores[i].end(), {float(v->pos->x), float(v->pos->y), float(v->pos->z),
                                         float(v->pos->w), float(v->uv->uv0->u),
                                         float(v->uv->uv0->v), float(v->uv->uv0->w),
                                         float(v->uv->uv0->t), float(v->color->r),
                                         float(v->color->g), float(v->color->b),
                                         float(v->color->a)});
  std::vector<float> P(n * kVertsPerSprite * 4), T(P.size()), C(P.size());
  each_frame(state, sprites, P.data(), [&](size_t i, Geometry& g, int at, double t) {
    if (move) g.transform->get_pos()->set_x(t);
    const double* m = g.transform->get_world()->matrix->elements.data();
    const std::vector<float>& store = stores[i];
    for (size_t k = 0; k < store.size(); k += 12, at += 4) {
      const double x = store[k], y = store[k + 1], z = store[k + 2];
      P[at] = float(m[4] * y + m[0] * x + m[8] * z + m[12]);
      P[at + 1] = float(m[5] * y + m[1] * x + m[9] * z + m[13]);
      P[at + 2] = float(m[6] * y + m[2] * x + m[10] * z + m[14]);
      P[at + 3] = store[k + 3];
      std::copy(&store[k + 4], &store[k + 8], &T[at]);
      std::copy(&store[k + 8], &store[k + 12], &C[at]);
    }
  });
}

void BM_PackedStoreBound(benchmark::State& state) { packed_store(state, false); }
void BM_PackedStoreMoveBound(benchmark::State& state) { packed_store(state, true); }

// The same floats from plain structs: translation only, no objects, no transform.
void BM_PlainLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  struct V {
    double x, y, z, w, u, v, tw, tt, r, g, b, a;
  };
  std::vector<V> verts(n * kVertsPerSprite);
  for (size_t k = 0; k < verts.size(); ++k)
    verts[k] = {double(k & 1 ? 8 : 0), double(k & 2 ? 8 : 0), 0, 1, 0, 0, 0, 0, 1, 1, 1, 1};
  std::vector<double> pos(n * 2);
  std::vector<float> P(verts.size() * 4), T(verts.size() * 4), C(verts.size() * 4);
  double t = 0;
  for (auto _ : state) {
    t += 1;
    for (int i = 0; i < n; ++i) {
      pos[2 * i] = t;
      const double ox = pos[2 * i], oy = pos[2 * i + 1];
      for (int k = 0; k < kVertsPerSprite; ++k) {
        const size_t j = size_t(i) * kVertsPerSprite + k;
        const V& v = verts[j];
        float* p = &P[j * 4];
        p[0] = float(v.x + ox), p[1] = float(v.y + oy), p[2] = float(v.z), p[3] = float(v.w);
        float* q = &T[j * 4];
        q[0] = float(v.u), q[1] = float(v.v), q[2] = float(v.tw), q[3] = float(v.tt);
        float* c = &C[j * 4];
        c[0] = float(v.r), c[1] = float(v.g), c[2] = float(v.b), c[3] = float(v.a);
      }
    }
    benchmark::DoNotOptimize(P.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_GeometryBatch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeometryMoveAndBatch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeometryWalkAhead)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeometryMoveAndWalkAhead)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedStoreBound)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedStoreMoveBound)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
