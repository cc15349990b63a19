// Circles, rings and arcs: vertex counts, rim points, step counts and the options written back.
#include <gtest/gtest.h>

#include <cmath>

#include "renderer/core/RenderConstants.h"
#include "renderer/geometry/ArcGeometry.h"
#include "renderer/geometry/CircleGeometry.h"
#include "renderer/geometry/RingGeometry.h"
#include "renderer/spatial/Transform.h"
#include "tests/renderer/ShapeTestSupport.h"

using namespace calvane::geometry;
using calvane::PrimitiveType;
using testsupport::Pos;
using testsupport::positions;

namespace {

class Circles : public testsupport::ShapeFixture {};

enum class Kind { circle, ring, arc };

// Maps the case kind to its factory so the tables below can mix circles, rings and arcs.
GeometryPtr make(Kind kind, const rt::RecordPtr& o) {
  switch (kind) {
    case Kind::circle:
      return CircleGeometry::create(o);
    case Kind::ring:
      return RingGeometry::create(o);
    case Kind::arc:
      return ArcGeometry::create(o);
  }
  return nullptr;
}

TEST_F(Circles, VertexCountsAndFirstPoints) {
  struct Case {
    const char* name;
    Kind kind;
    rt::RecordPtr options;
    size_t vertices;
    int32_t primitive;
    size_t first_rim;  // index of the first rim point
    Pos first;
  };
  for (const Case& c : {
           // The circle is a triangle list whose rim points come after the centre, so its first
           // rim point is index 1 and starts at (0, -32); rings and arcs are line lists that start
           // at (32, 0).
           Case{"circle",
                Kind::circle,
                rt::Record::make({}),
                87,
                PrimitiveType::triangles,
                1,
                {0, -32}},
           Case{"ring", Kind::ring, rt::Record::make({}), 56, PrimitiveType::lines, 0, {32, 0}},
           Case{"arc", Kind::arc, rt::Record::make({}), 54, PrimitiveType::lines, 0, {32, 0}},
           Case{"sector",
                Kind::circle,
                rt::Record::make({{"end_angle", 90}, {"steps", 28}}),
                24,
                PrimitiveType::triangles,
                1,
                {0, -32}},
           Case{"ring part",
                Kind::ring,
                rt::Record::make({{"end_angle", 90}, {"steps", 28}}),
                56,
                PrimitiveType::lines,
                0,
                {32, 0}},
           Case{"arc part",
                Kind::arc,
                rt::Record::make({{"end_angle", 90}, {"steps", 28}}),
                54,
                PrimitiveType::lines,
                0,
                {32, 0}},
           Case{"no steps",
                Kind::circle,
                rt::Record::make({{"steps", 0}}),
                3,
                PrimitiveType::triangles,
                1,
                {0, -32}},
       }) {
    auto g = make(c.kind, c.options);
    EXPECT_EQ(g->vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(g->get_primitive_type(), c.primitive) << c.name;
    // Only the first rim point is compared; the vertex count above covers the rest.
    testsupport::expect_near({positions(*g)[c.first_rim]}, {c.first}, 1e-9);
  }
}

TEST_F(Circles, DefaultsAreWrittenBackAndRadiiCombine) {
  auto o = rt::Record::make({});
  CircleGeometry::create(o);
  EXPECT_EQ(o->get("start_angle"), rt::Value(0));
  EXPECT_EQ(o->get("end_angle"), rt::Value(360));
  // Creating the shape writes the resolved defaults back into the caller's record.
  EXPECT_EQ(o->get("steps"), rt::Value(28));

  struct Case {
    rt::RecordPtr options;
    int steps;
    double rx, ry;
  };
  for (const Case& c : {
           // rx overrides r for the horizontal radius only, so the ellipse is 20 by 10; the step
           // count follows the radii, here 22 steps.
           Case{rt::Record::make({{"r", 10}, {"rx", 20}}), 22, 20, 10},
           Case{rt::Record::make({{"r", 10}}), 15, 10, 10},
           Case{rt::Record::make({{"r", 100}}), 50, 100, 100},
           Case{rt::Record::make({{"r", 32}, {"smooth", 2}}), 11, 32, 32},
       }) {
    auto ring = RingGeometry::create(c.options);
    EXPECT_EQ(c.options->get("steps"), rt::Value(c.steps));
    // Every point of the outline lies on the ellipse of the two radii.
    for (const auto& v : ring->vertices) {
      const double ex = v->pos->x / c.rx, ey = v->pos->y / c.ry;
      EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-9);
    }
  }
}

TEST_F(Circles, RimPointsAreSharedAndTheSectorClosesOnItsEnd) {
  auto circle = CircleGeometry::create(rt::Record::make({{"end_angle", 90}, {"steps", 28}}));
  const auto& v = circle->vertices;
  // (centre, p0, p1), (centre, p1, p2) ...: one position vector per rim point.
  EXPECT_EQ(v[2]->pos, v[4]->pos);
  EXPECT_NE(v[0]->pos, v[3]->pos);
  // The last triangle's two rim points are one object, which closes the sector on its end angle.
  EXPECT_EQ(v[22]->pos, v[23]->pos);
  // The last rim point is at 90 degrees: (rx, 0) in a y-down view.
  EXPECT_NEAR(v[23]->pos->x, 32, 1e-9);
  EXPECT_NEAR(v[23]->pos->y, 0, 1e-9);
  // Every vertex holds the geometry's colour object, not a copy.
  for (const auto& vertex : v) EXPECT_EQ(vertex->color, circle->color);

  // The partial ring stops one step short of the end and chords back to its first point.
  auto ring = RingGeometry::create(rt::Record::make({{"end_angle", 90}, {"steps", 28}}));
  EXPECT_EQ(ring->vertices.back()->pos, ring->vertices.front()->pos);
  // The ring's last point is one step, 90 / 28 degrees, short of 90; the closing chord then reuses
  // the first point.
  const double last = (90 - 90.0 / 28) * CircleGeometry::degrees_to_radians;
  EXPECT_NEAR(ring->vertices[54]->pos->x, 32 * std::cos(last), 1e-9);
  auto arc = ArcGeometry::create(rt::Record::make({{"end_angle", 90}, {"steps", 28}}));
  EXPECT_NEAR(arc->vertices.back()->pos->y, 32 * std::sin(last), 1e-9);
}

TEST_F(Circles, DegenerateRadiiAndStepCounts) {
  // A zero horizontal radius puts every rim point on the centre.
  auto flat = CircleGeometry::create(rt::Record::make({{"rx", 0}, {"ry", 10}}));
  // 16 triangles of three vertices each, all collapsed onto the centre because rx is 0.
  EXPECT_EQ(flat->vertices.size(), 3u * 16);
  for (const auto& v : flat->vertices) {
    EXPECT_NEAR(v->pos->x, 0, 1e-6);
    EXPECT_NEAR(v->pos->y, 0, 1e-6);
  }
  // Rings and arcs of fewer than one step add nothing.
  for (int steps : {0, -3}) {
    EXPECT_TRUE(RingGeometry::create(rt::Record::make({{"steps", steps}}))->vertices.empty());
    EXPECT_TRUE(ArcGeometry::create(rt::Record::make({{"steps", steps}}))->vertices.empty());
  }
  // An arc of one step adds nothing either.
  EXPECT_TRUE(ArcGeometry::create(rt::Record::make({{"steps", 1}}))->vertices.empty());
  // A negative radius measures no steps: the circle is its single degenerate triangle.
  EXPECT_EQ(CircleGeometry::create(rt::Record::make({{"r", -4}}))->vertices.size(), 3u);
}

TEST_F(Circles, PositionAndRepeatedSet) {
  auto circle = CircleGeometry::create(
      rt::Record::make({{"x", 100}, {"y", 50}, {"pos", rt::Value(calvane::Vector::create(7, 7))}}));
  EXPECT_EQ(circle->transform->get_pos()->x, 100);
  EXPECT_EQ(circle->transform->get_pos()->y, 50);
  circle->set(1, 2, 10, 10, 4);
  // set appends to the vertices rather than replacing them: 87 + 15.
  EXPECT_EQ(circle->vertices.size(), 87u + 15u);
  EXPECT_EQ(circle->transform->get_pos()->x, 1);

  auto arc = ArcGeometry::create(rt::Record::make({{"steps", 8}}));
  EXPECT_EQ(arc->vertices.size(), 14u);
  arc->set(0, 0, 5, 5, 8);  // the ring's set: a whole closed outline
  EXPECT_EQ(arc->vertices.size(), 14u + 16u);
  // The appended outline closes on its own first point, index 14, not on the arc's first point.
  EXPECT_EQ(arc->vertices.back()->pos, arc->vertices[14]->pos);

  auto hidden = RingGeometry::create(rt::Record::make({{"visible", false}}));
  EXPECT_FALSE(hidden->visible);
}

TEST_F(Circles, BuiltWithoutOptionsTheShapeIsEmpty) {
  // With no options record nothing is built at all.
  EXPECT_TRUE(CircleGeometry::create()->vertices.empty());
  auto ring = RingGeometry::create();
  EXPECT_TRUE(ring->vertices.empty());
  EXPECT_EQ(ring->get_primitive_type(), PrimitiveType::lines);
}

}  // namespace
