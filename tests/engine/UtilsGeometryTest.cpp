/*
 * Tests GeometryUtils: point_in_polygon under the even-odd rule over plain structs, shared
 * pointers and reflected vector arrays, with an optional offset that shifts the outline, and its
 * use on outlines placed by a Transform. Further cases cover the segment count for a smooth
 * circle, random points in the unit disc and ray-plane intersection. Only x and y count in the
 * polygon test, so a z such as 99 or 42 changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/utils/GeometryUtils.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using vesk::utils::GeometryUtils;

namespace {
// point_in_polygon takes this plain struct as well as library vectors and shared pointers.
struct Pt {
  double x = 0, y = 0, z = 0;
};
// A 10 by 10 square with corners at the origin and at (10, 10).
const std::vector<Pt> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}  // namespace

// Points on the left and bottom edges count as inside and points on the right and top edges as
// outside; reversing the winding gives the same answers.
TEST(UtilsGeometry, EvenOddPointInSquare) {
  GeometryUtils g;
  for (Pt p : std::vector<Pt>{{0, 0}, {0, 5}, {5, 0}, {5, 5}, {9.9999, 9.9999}})
    EXPECT_TRUE(g.point_in_polygon(p, nullptr, kSquare)) << p.x << "," << p.y;
  for (Pt p : std::vector<Pt>{{10, 5}, {5, 10}, {10, 10}, {0, 10}, {-0.0001, 5}})
    EXPECT_FALSE(g.point_in_polygon(p, nullptr, kSquare)) << p.x << "," << p.y;
  const std::vector<Pt> reversed(kSquare.rbegin(), kSquare.rend());
  EXPECT_TRUE(g.point_in_polygon(Pt{5, 5, 99}, nullptr, reversed));
}

TEST(UtilsGeometry, OffsetMovesThePolygon) {
  GeometryUtils g;
  // The offset (10, 0) moves the square to x 10..20, so (15, 5) is inside and (5, 5) no longer is.
  const Pt offset{10, 0};
  EXPECT_TRUE(g.point_in_polygon(Pt{15, 5}, &offset, kSquare));
  EXPECT_FALSE(g.point_in_polygon(Pt{5, 5}, &offset, kSquare));
}

TEST(UtilsGeometry, SharedPointsWithANullOffset) {
  GeometryUtils g;
  std::vector<std::shared_ptr<Pt>> square;
  for (const Pt& p : kSquare) square.push_back(std::make_shared<Pt>(p));
  // nullptr means no offset; a shared offset point acts as the plain one does.
  EXPECT_TRUE(g.point_in_polygon(std::make_shared<Pt>(Pt{5, 5}), nullptr, square));
  EXPECT_FALSE(
      g.point_in_polygon(std::make_shared<Pt>(Pt{5, 5}), std::make_shared<Pt>(Pt{10, 0}), square));
}

TEST(UtilsGeometry, DegenerateOutlinesAndASharedDiagonal) {
  GeometryUtils g;
  // Fewer than three vertices never enclose a point.
  EXPECT_FALSE(g.point_in_polygon(Pt{0, 0}, nullptr, std::vector<Pt>{}));
  EXPECT_FALSE(g.point_in_polygon(Pt{0, 0}, nullptr, std::vector<Pt>{{0, 0}}));
  EXPECT_FALSE(g.point_in_polygon(Pt{5, 5}, nullptr, std::vector<Pt>{{0, 0}, {10, 10}}));
  // A quad stored as two triangles sharing a diagonal tests as the square off that diagonal.
  const std::vector<Pt> triangles = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 10}};
  // The diagonal is walked once in each direction, so under the even-odd rule its crossings
  // cancel; points on the diagonal are left out of the comparison.
  for (Pt p : std::vector<Pt>{{2, 5}, {8, 5}, {5, 1}, {12, 5}, {5, -1}})
    EXPECT_EQ(g.point_in_polygon(p, nullptr, triangles), g.point_in_polygon(p, nullptr, kSquare));
}

TEST(UtilsGeometry, SegmentsForASmoothCircle) {
  GeometryUtils g;
  // Each expected count is a fixed result: at radius 32 a second argument of 2 lowers 28 to 11,
  // radius 1 still gets 5, and radii 0 and 0.039 get none.
  EXPECT_EQ(g.segments_for_smooth_circle(32), 28);
  EXPECT_EQ(g.segments_for_smooth_circle(100), 50);
  EXPECT_EQ(g.segments_for_smooth_circle(1), 5);
  EXPECT_EQ(g.segments_for_smooth_circle(32, 2), 11);
  EXPECT_EQ(g.segments_for_smooth_circle(0), 0);
  EXPECT_EQ(g.segments_for_smooth_circle(0.039), 0);
}

TEST(UtilsGeometry, RandomPointsStayInsideTheUnitDisc) {
  GeometryUtils g;
  bool left = false, right = false, up = false, down = false;
  // Over 2000 draws every point must lie strictly inside radius 1 with z and w zero, and each side
  // beyond 0.5 must be reached at least once, so a generator stuck in part of the disc fails.
  for (int i = 0; i < 2000; ++i) {
    calvane::VectorPtr p = g.random_point_in_unit_circle();
    EXPECT_LT(std::hypot(p->x, p->y), 1);
    EXPECT_EQ(p->z, 0);
    EXPECT_EQ(p->w, 0);
    left |= p->x < -0.5;
    right |= p->x > 0.5;
    down |= p->y < -0.5;
    up |= p->y > 0.5;
  }
  EXPECT_TRUE(left && right && up && down);
}

TEST(UtilsGeometry, RayMeetsPlaneEvenBehindItsOrigin) {
  GeometryUtils g;
  const calvane::Vector origin(0, 0, 10), normal(0, 0, 1), point(0, 0, 0);
  // Straight down and straight up both meet the plane z = 0 at the origin, so the whole line is
  // used, not only the half in front of the origin.
  for (double dz : {-1.0, 1.0}) {
    calvane::VectorPtr hit =
        g.intersect_ray_plane(origin, calvane::Vector(0, 0, dz), normal, point);
    EXPECT_EQ(hit->x, 0);
    EXPECT_EQ(hit->y, 0);
    EXPECT_EQ(hit->z, 0);
    EXPECT_EQ(hit->w, 0);
  }
  // From (1, 2, 4) along (1, 0, -2), two lengths of the direction reach z = 0 at x = 1 + 2 = 3.
  calvane::VectorPtr slanted =
      g.intersect_ray_plane(calvane::Vector(1, 2, 4), calvane::Vector(1, 0, -2), normal, point);
  EXPECT_EQ(slanted->x, 3);
  EXPECT_EQ(slanted->z, 0);
  // A ray parallel to the plane gives an infinite or NaN x, not an error.
  EXPECT_TRUE(
      std::isinf(g.intersect_ray_plane(origin, calvane::Vector(1, 0, 0), normal, point)->x) ||
      std::isnan(g.intersect_ray_plane(origin, calvane::Vector(1, 0, 0), normal, point)->x));
}

TEST(UtilsGeometry, VectorsByName) {
  auto g = std::make_shared<GeometryUtils>();
  rt::Array square;
  // By name the points arrive as reflected vectors in an rt::Array, and an empty rt::Value means
  // no offset.
  for (const Pt& p : kSquare) square.push_back(rt::Value(calvane::Vector::create(p.x, p.y)));
  EXPECT_TRUE(
      rt::call(*g, "point_in_polygon",
               {rt::Value(calvane::Vector::create(5, 5)), rt::Value(), rt::Value::array(square)})
          .as_bool());
  EXPECT_FALSE(rt::call(*g, "point_in_polygon",
                        {rt::Value(calvane::Vector::create(5, 5)),
                         rt::Value(calvane::Vector::create(10, 0)), rt::Value::array(square)})
                   .as_bool());
}

TEST(UtilsGeometry, WorldOutlineFollowsTheTransform) {
  GeometryUtils g;
  std::vector<calvane::VectorPtr> quad;
  for (const Pt& p : kSquare) quad.push_back(calvane::Vector::create(p.x, p.y));
  auto transform = calvane::Transform::create();
  // The transform moves the local square to 100..110 by 50..60, so (105, 55) is inside and (5, 5)
  // is outside; z 42 is ignored.
  transform->get_local()->pos->set_xy(100, 50);
  EXPECT_TRUE(g.point_in_world_outline(calvane::Vector(105, 55, 42), quad, *transform));
  EXPECT_FALSE(g.point_in_world_outline(calvane::Vector(5, 5), quad, *transform));
  EXPECT_EQ(quad[0]->x, 0);  // the local positions are not changed
  // An empty outline encloses nothing.
  EXPECT_FALSE(g.point_in_world_outline(calvane::Vector(0, 0), {}, *transform));
}
