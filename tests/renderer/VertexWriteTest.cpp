// The floats a batch writes for its vertices: each position moved by the world matrix in double
// and then rounded, the coordinates and colour copied, bit for bit whatever the matrix holds
// (signed zeros, infinities, NaNs, subnormals, values that round to a float tie or overflow).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "renderer/geometry/Geometry.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "tests/renderer/RendererFakes.h"

using calvane::Quaternion;
using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::Vertex;
using zerv::api::buffers::Float32Array;
using Rest = Geometry::PackedRest;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// The NaN that x86 arithmetic makes (inf * 0, inf - inf): every NaN a case feeds in has these
// bits, so wherever two NaNs meet in one operation either one is the answer.
const double nan_made = -std::numeric_limits<double>::quiet_NaN();
const double sub = std::numeric_limits<double>::denorm_min();
const double tie = 1.0 + std::ldexp(1.0, -24);  // halfway between two floats: rounds to even

uint32_t bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
uint64_t bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// One vertex as a batch packs it.
struct PV {
  double x, y, z, w;
  float uv[4];
  float rgba[4];
};

// The store a geometry keeps of these vertices: whole positions, or when `flat` x and y alone
// (every z +0 and every w the first one's).
struct Store {
  std::vector<double> pos;
  std::vector<Rest> rest;
  bool flat = false;
  double w = 0;
  Store(const std::vector<PV>& v, size_t n, bool flat_form) : flat(flat_form) {
    for (size_t i = 0; i < n; ++i) {
      if (flat)
        pos.insert(pos.end(), {v[i].x, v[i].y});
      else
        pos.insert(pos.end(), {v[i].x, v[i].y, v[i].z, v[i].w});
      Rest r;
      std::memcpy(r.uv, v[i].uv, sizeof r.uv);
      std::memcpy(r.rgba, v[i].rgba, sizeof r.rgba);
      rest.push_back(r);
    }
    if (flat && n > 0) w = v[0].w;
  }
  Geometry::PackedStore view() const { return {pos.data(), rest.data(), rest.size(), flat, w}; }
};

// What a batch has always written for one vertex: the expression in double, then the rounding.
void reference(const double* m, const PV& v, float* pos, double (&last)[4]) {
  last[0] = m[4] * v.y + m[0] * v.x + m[8] * v.z + m[12];
  last[1] = m[5] * v.y + m[1] * v.x + m[9] * v.z + m[13];
  last[2] = m[6] * v.y + m[2] * v.x + m[10] * v.z + m[14];
  last[3] = v.w;
  for (int k = 0; k < 4; ++k) pos[k] = static_cast<float>(last[k]);
}

PV vertex(double x, double y, double z, double w, float tag) {
  return PV{x, y, z, w, {tag, -tag, 0.5f, -0.0f}, {1.0f, tag, 0.25f, 1e-40f}};
}

std::array<double, 16> identity() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
std::array<double, 16> with(std::array<double, 16> m,
                            std::initializer_list<std::pair<int, double>> set) {
  for (auto [i, v] : set) m[static_cast<size_t>(i)] = v;
  return m;
}

struct MatrixCase {
  std::string name;
  std::array<double, 16> m;
  // Whether the case's vertices may hold infinities (kept apart from a NaN in the matrix, whose
  // product with a zero would meet a NaN of other bits).
  bool finite_vertices = false;
};

std::vector<MatrixCase> matrix_cases() {
  const auto I = identity();
  const double c = std::cos(0.3), s = std::sin(0.3);
  return {
      {"identity", I},
      {"translation", with(I, {{12, 480.25}, {13, -17.5}})},
      {"translation by -0", with(I, {{12, -0.0}, {13, -0.0}, {14, -0.0}})},
      {"rotation and scale", with(I, {{0, 2 * c}, {1, 2 * s}, {4, -3 * s}, {5, 3 * c},
                                      {12, 100}, {13, 200}})},
      {"negative zeros throughout", with(I, {{0, -0.0}, {1, -0.0}, {2, -0.0}, {4, -0.0},
                                             {5, -0.0}, {6, -0.0}, {8, -0.0}, {9, -0.0},
                                             {10, -0.0}, {12, -0.0}, {13, -0.0}, {14, -0.0}})},
      {"all zeros", std::array<double, 16>{}},
      {"subnormal scale", with(I, {{0, sub}, {5, -sub}, {12, sub}})},
      {"huge scale overflows the float", with(I, {{0, 1e300}, {5, -1e39}, {10, 1e38}})},
      {"float ties", with(I, {{12, tie}, {13, -tie}, {14, tie * 3}})},
      {"infinite translation", with(I, {{12, inf}, {13, -inf}})},
      {"infinite scale", with(I, {{0, inf}, {5, -inf}, {10, inf}})},
      {"made NaN in the matrix", with(I, {{1, nan_made}, {12, nan_made}, {6, nan_made}}), true},
      {"quiet NaN of its own sign", with(I, {{4, std::numeric_limits<double>::quiet_NaN()}}),
       true},
      {"full 3D", {0.5, -0.25, 0.125, 0, 0.75, 1.5, -2.5, 0, -0.375, 3.25, 0.875, 0, 9.5, -8.25,
                   7.125, 1}},
  };
}

std::vector<PV> vertex_cases(bool finite) {
  std::vector<PV> v = {
      vertex(0, 0, 0, 1, 0.1f),
      vertex(8, 8, 0, 1, 0.2f),
      vertex(-0.0, -0.0, -0.0, -0.0, 0.3f),
      vertex(sub, -sub, sub, sub, 0.4f),
      vertex(1e200, -1e200, 3e-300, 1e300, 0.5f),
      vertex(tie, 1 - tie, tie, tie, 0.6f),
      vertex(123.456, -654.321, 0.001, 0.5, 0.7f),
  };
  if (!finite) {
    v.push_back(vertex(inf, 1, 0, 1, 0.8f));
    v.push_back(vertex(0, -inf, inf, -inf, 0.9f));
    v.push_back(vertex(nan_made, 2, nan_made, nan_made, 1.0f));
  }
  return v;
}

// The same vertices on the plane z = +0 with one w for all, which a store keeps flat: each w
// that arithmetic treats apart.
std::vector<PV> flat_cases(bool finite, double w) {
  std::vector<PV> v = vertex_cases(finite);
  for (PV& p : v) {
    p.z = 0.0;
    p.w = w;
  }
  return v;
}

struct VertexList {
  std::string name;
  std::vector<PV> vertices;
  bool flat;  // a geometry's store keeps them flat
};

std::vector<VertexList> vertex_lists(bool finite) {
  return {
      {"whole", vertex_cases(finite), false},
      {"flat, w 1", flat_cases(finite, 1), true},
      {"flat, w 0", flat_cases(finite, 0), true},
      {"flat, w -0", flat_cases(finite, -0.0), true},
      {"flat, w subnormal", flat_cases(finite, sub), true},
      {"flat, w a float tie", flat_cases(finite, tie), true},
  };
}

}  // namespace

TEST(VertexWrite, EveryFloatIsTheExpressionsToTheBit) {
  for (const MatrixCase& c : matrix_cases()) {
    for (const VertexList& list : vertex_lists(c.finite_vertices)) {
      const std::vector<PV>& store = list.vertices;
      // Every count from none to all, and each run of outputs one float past alignment: the
      // writer may assume nothing of where the lists' floats start.
      for (size_t n = 0; n <= store.size(); ++n) {
        SCOPED_TRACE(c.name + ", " + list.name + ", " + std::to_string(n) + " vertices");
        const Store kept(store, n, list.flat);
        std::vector<float> pos(4 * n + 1, 7.0f), uv(4 * n + 1, 7.0f), rgba(4 * n + 1, 7.0f);
        double last[4] = {9, 9, 9, 9};
        Geometry::write_vertices(kept.view(), c.m.data(), pos.data() + 1, uv.data() + 1,
                                 rgba.data() + 1, last);
        double want_last[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < n; ++i) {
          float want[4];
          reference(c.m.data(), store[i], want, want_last);
          for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(bits(pos[1 + 4 * i + k]), bits(want[k])) << "vertex " << i << " pos " << k;
            EXPECT_EQ(bits(uv[1 + 4 * i + k]), bits(store[i].uv[k])) << "vertex " << i;
            EXPECT_EQ(bits(rgba[1 + 4 * i + k]), bits(store[i].rgba[k])) << "vertex " << i;
          }
        }
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(bits(last[k]), bits(want_last[k])) << "last " << k;
        // Nothing outside the vertices' floats is written.
        EXPECT_EQ(pos[0], 7.0f);
        EXPECT_EQ(uv[0], 7.0f);
        EXPECT_EQ(rgba[0], 7.0f);
        // Positions alone (the lists hold the rest already): the very same floats and last.
        std::vector<float> alone(4 * n + 1, 7.0f);
        double alone_last[4] = {9, 9, 9, 9};
        Geometry::write_vertices(kept.view(), c.m.data(), alone.data() + 1, nullptr, nullptr,
                                 alone_last);
        EXPECT_EQ(std::memcmp(alone.data(), pos.data(), sizeof(float) * alone.size()), 0);
        EXPECT_EQ(std::memcmp(alone_last, last, sizeof last), 0);
      }
    }
  }
}

class VertexWriteTest : public rfakes::RendererTest {};

// Through a geometry's own batch: awkward positions under awkward placements come out as the
// expression over the world matrix the transform holds, and the final position is the last
// vertex's, in double.
TEST_F(VertexWriteTest, ABatchWritesTheWorldMatrixExpressionToTheBit) {
  struct Placement {
    const char* name;
    std::function<void(calvane::Transform&)> place;
  };
  const std::vector<Placement> placements = {
      {"plain", [](calvane::Transform& t) { t.get_pos()->set_xy(10.5, -3.25); }},
      {"at -0", [](calvane::Transform& t) { t.get_pos()->set(-0.0, -0.0, -0.0, 1); }},
      {"rotated and scaled",
       [](calvane::Transform& t) {
         t.get_pos()->set_xy(640, 360);
         t.set_rotation(Quaternion::create(0, 0, std::sin(0.4), std::cos(0.4)));
         t.get_scale()->set_xy(-2.5, 1e-3);
       }},
      {"scaled past the float's range",
       [](calvane::Transform& t) { t.get_scale()->set_xy(1e39, -1e-320); }},
      {"scaled by -0 throughout",
       [](calvane::Transform& t) { t.get_scale()->set_xyz(-0.0, -0.0, -0.0); }},
  };
  // The writer's lists, and two that only look flat: a store kept flat for them would write z
  // as +0 gives it, or the first vertex's w, where the vertex holds another.
  std::vector<VertexList> lists = vertex_lists(false);
  std::vector<PV> negative_z = flat_cases(false, 1), other_w = flat_cases(false, 1);
  negative_z[4].z = -0.0;
  other_w.back().w = 1 + std::ldexp(1.0, -52);
  lists.push_back({"flat but one z is -0", negative_z, false});
  lists.push_back({"flat but the last w differs", other_w, false});
  for (const Placement& p : placements) {
    for (const VertexList& l : lists) {
      SCOPED_TRACE(std::string(p.name) + ", " + l.name);
      auto g = Geometry::create();
      for (const PV& v : l.vertices) g->add(Vertex::create(Vector::create(v.x, v.y, v.z, v.w)));
      p.place(*g->transform);
      const size_t floats = 4 * g->vertices.size();
      Float32Array P(floats), T(floats), C(floats), N(4);
      g->batch(0, 0, 0, 0, P, T, C, N);
      const auto& e = g->transform->get_world()->matrix->elements;
      ASSERT_EQ(e.size(), 16u);
      double last[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < g->vertices.size(); ++i) {
        const Vector& v = *g->vertices[i]->pos;
        float want[4];
        reference(e.data(), PV{v.x, v.y, v.z, v.w, {}, {}}, want, last);
        for (size_t k = 0; k < 4; ++k)
          EXPECT_EQ(bits(static_cast<float>(P[4 * i + k])), bits(want[k]))
              << "vertex " << i << " pos " << k;
      }
      const Vector& fin = *g->_final_vert_position;
      const double got[4] = {fin.x, fin.y, fin.z, fin.w};
      for (size_t k = 0; k < 4; ++k) EXPECT_EQ(bits(got[k]), bits(last[k])) << "final " << k;
    }
  }
}

// The final position is the vector the geometry was made with, renewed by every batch.
TEST_F(VertexWriteTest, TheFinalPositionFollowsEveryBatch) {
  auto g = Geometry::create();
  g->add(Vertex::create(Vector::create(1, 2, 0, 1)));
  g->add(Vertex::create(Vector::create(3, 4, 5, 0.5)));
  Float32Array P(8), T(8), C(8), N(4);
  const calvane::VectorPtr held = g->_final_vert_position;
  EXPECT_EQ(held->x, 0);
  EXPECT_EQ(held->w, 0);
  g->transform->get_pos()->set_xy(10, 20);
  g->batch(0, 0, 0, 0, P, T, C, N);
  EXPECT_EQ(held->x, 13);
  EXPECT_EQ(held->y, 24);
  g->transform->get_pos()->set_xy(-100, 0.5);
  g->batch(0, 0, 0, 0, P, T, C, N);
  EXPECT_EQ(g->_final_vert_position.get(), held.get());
  EXPECT_EQ(held->x, -97);
  EXPECT_EQ(held->y, 4.5);
  EXPECT_EQ(held->z, 5);
  EXPECT_EQ(held->w, 0.5);
}
