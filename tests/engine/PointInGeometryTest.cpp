// The even-odd point test against a geometry's outline in world space.
#include <gtest/gtest.h>

#include <functional>

#include "engine/utils/GeometryUtils.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"
#include "tests/support/PlatformClock.h"

using calvane::Vector;
using calvane::geometry::Geometry;
using calvane::geometry::QuadGeometry;
using calvane::geometry::Vertex;

namespace {

class PointInGeometry : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::install_platform_clock(); }
};

TEST_F(PointInGeometry, QuadMovedByItsTransform) {
  vesk::utils::GeometryUtils g;
  // Six vertices, two triangles sharing a diagonal: the outline of the square.
  auto quad = QuadGeometry::create(rt::Record::make({{"x", 100}, {"y", 50}, {"w", 10}, {"h", 10}}));
  struct Case {
    Vector point;
    bool inside;
  };
  for (const Case& c :
       {Case{Vector(105, 55), true}, Case{Vector(100, 50), true}, Case{Vector(109.999, 52), true},
        Case{Vector(105, 55, 1000), true}, Case{Vector(5, 5), false}, Case{Vector(110, 55), false},
        Case{Vector(105, 60), false}, Case{Vector(99.999, 55), false}})
    EXPECT_EQ(g.point_in_geometry(c.point, *quad), c.inside) << c.point.x << "," << c.point.y;
  // Moving the transform moves the outline.
  quad->transform->get_pos()->set_x(0);
  EXPECT_TRUE(g.point_in_geometry(Vector(5, 55), *quad));
}

TEST_F(PointInGeometry, EmptyDegenerateAndDroppedGeometryIsNeverHit) {
  vesk::utils::GeometryUtils g;
  auto empty = Geometry::create();
  EXPECT_FALSE(g.point_in_geometry(Vector(0, 0), *empty));
  auto line = Geometry::create();
  line->add(Vertex::create(Vector::create(0, 0)));
  line->add(Vertex::create(Vector::create(10, 10)));
  EXPECT_FALSE(g.point_in_geometry(Vector(5, 5), *line));
  auto quad = QuadGeometry::create(rt::Record::make({{"w", 10}, {"h", 10}}));
  quad->drop();
  EXPECT_FALSE(g.point_in_geometry(Vector(5, 5), *quad));
}

// A hit test only reads the geometry: its packed vertices stay current, so a still frame
// after a pointer move over it writes and sends nothing for it. Replacing a vertex, which the
// test must not be blind to, does make them stale.
TEST_F(PointInGeometry, AHitTestLeavesThePackedVerticesCurrent) {
  auto utils = std::make_shared<vesk::utils::GeometryUtils>();
  struct Case {
    const char* name;
    std::function<void(Geometry&)> act;
    bool current_after;
  };
  const Case cases[] = {
      {"hit inside", [&](Geometry& q) { EXPECT_TRUE(utils->point_in_geometry(Vector(5, 5), q)); },
       true},
      {"miss outside",
       [&](Geometry& q) { EXPECT_FALSE(utils->point_in_geometry(Vector(50, 5), q)); }, true},
      {"hit by name",
       [&](Geometry& q) {
         EXPECT_EQ(rt::call(*utils, "point_in_geometry",
                            {rt::Value(Vector::create(5, 5)), rt::Value(q.self())}),
                   rt::Value(true));
       },
       true},
      {"vertex replaced",
       [](Geometry& q) { q.vertices[0] = Vertex::create(Vector::create(1, 1)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto quad = QuadGeometry::create(rt::Record::make({{"w", 10}, {"h", 10}}));
    quad->packed();
    ASSERT_TRUE(quad->packed_current());
    c.act(*quad);
    EXPECT_EQ(quad->packed_current(), c.current_after);
  }
}

TEST_F(PointInGeometry, ByName) {
  auto g = std::make_shared<vesk::utils::GeometryUtils>();
  auto quad = QuadGeometry::create(rt::Record::make({{"w", 10}, {"h", 10}}));
  EXPECT_EQ(rt::call(*g, "point_in_geometry", {rt::Value(Vector::create(5, 5)), rt::Value(quad)}),
            rt::Value(true));
  EXPECT_EQ(rt::call(*g, "point_in_geometry", {rt::Value(Vector::create(5, 5)), rt::Value()}),
            rt::Value(false));
}

}  // namespace
