// Hot paths of the maths and spatial layers the renderer leans on every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

using calvane::Matrix;
using calvane::Transform;
using calvane::TransformPtr;
using calvane::Vector;

static void MatrixMultiply(benchmark::State& state) {
  Matrix a, b;
  a.makeRotationZ(0.3).setPosition(Vector(1, 2, 3));
  b.makeScale(2, 3, 4);
  for (auto _ : state) {
    a.multiply(b);
    benchmark::DoNotOptimize(a.elements.data());
  }
}
BENCHMARK(MatrixMultiply);

static void MatrixInverse(benchmark::State& state) {
  Matrix a, out;
  a.makeRotationZ(0.3).scale(Vector(2, 3, 4)).setPosition(Vector(1, 2, 3));
  for (auto _ : state) {
    out.getInverse(a);
    benchmark::DoNotOptimize(out.elements.data());
  }
}
BENCHMARK(MatrixInverse);

static void VectorTransformByMatrix(benchmark::State& state) {
  Matrix m;
  m.makeRotationZ(0.3).setPosition(Vector(1, 2, 3));
  Vector v(1, 2, 3);
  for (auto _ : state) {
    v.transform(m);
    benchmark::DoNotOptimize(v.x);
  }
}
BENCHMARK(VectorTransformByMatrix);

// A chain of `depth` transforms; the root moves every iteration, and the leaf's world matrix is
// read one level at a time up the chain, as a scene walk reads it.
static void WorldMatrixThroughParentChain(benchmark::State& state) {
  std::vector<TransformPtr> chain;
  for (int i = 0; i < state.range(0); ++i) {
    auto t = Transform::create();
    t->get_pos()->set_xyz(1, 0, 0);
    t->get_rotation()->setFromAxisAngle(Vector(0, 0, 1), 0.1);
    if (!chain.empty()) t->set_parent(chain.back());
    chain.push_back(t);
  }
  double x = 0;
  for (auto _ : state) {
    chain.front()->get_pos()->set_x(x += 1);
    for (const TransformPtr& t : chain) benchmark::DoNotOptimize(t->get_world().get());
  }
}
BENCHMARK(WorldMatrixThroughParentChain)->Arg(1)->Arg(8)->Arg(32);

// One component write on a transform's position: the vector's listener, the spatial record's
// callback and the transform's dirty flag.
static void TransformPositionChange(benchmark::State& state) {
  auto t = Transform::create();
  double x = 0;
  for (auto _ : state) {
    t->get_pos()->set_x(x += 1);
    benchmark::DoNotOptimize(t->dirty);
  }
}
BENCHMARK(TransformPositionChange);
