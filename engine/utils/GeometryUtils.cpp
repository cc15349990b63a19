/*
 * Geometry helpers for hit tests and picking. crossing_test is an even-odd ray crossing test over
 * any vertex source. point_in_world_outline feeds it local positions transformed into world space,
 * and point_in_geometry gathers a geometry's vertex positions for that call. Also provided are
 * circle segment counts, uniform random points in a unit circle, and a ray–plane intersection.
 * type_info exposes these to scripts, converting arguments from runtime values.
 */
#include "engine/utils/GeometryUtils.h"

#include <cmath>

#include "renderer/geometry/CircleGeometry.h"
#include "renderer/math/Matrix.h"
#include "renderer/spatial/Spatial.h"
#include "runtime/Number.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"

namespace vesk::utils {

// Delegates to the renderer's geometry routine.
int GeometryUtils::segments_for_smooth_circle(double radius, std::optional<double> smooth) const {
  return calvane::geometry::segments_for_smooth_circle(radius, smooth);
}

bool GeometryUtils::crossing_test(double px, double py, size_t n,
                                  const std::function<std::pair<double, double>(size_t)>& at) {
  bool inside = false;
  // Checked before at(n - 1), so an empty outline never reads an index that has wrapped around.
  if (n == 0) return false;
  // The edge closing the outline, from the last vertex back to the first, is tested first.
  auto [xj, yj] = at(n - 1);
  for (size_t i = 0; i < n; ++i) {
    const auto [xi, yi] = at(i);
    // The division only runs for an edge that straddles py, so its divisor is never 0.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    xj = xi;
    yj = yi;
  }
  return inside;
}

bool GeometryUtils::point_in_world_outline(const calvane::Vector& point,
                                           const std::vector<calvane::VectorPtr>& local_positions,
                                           calvane::Transform& transform) const {
  // The pointer's hit tests run this every frame: each position is taken to the world on a
  // vector of the stack, as on a clone, rather than on one made and freed on the heap.
  return crossing_test(point.x, point.y, local_positions.size(), [&](size_t k) {
    const calvane::Vector& local = *local_positions[k];
    // w is copied along with x, y and z, so the transform treats the point exactly as the stored
    // local position. Only x and y reach the test.
    calvane::Vector world(local.x, local.y, local.z, local.w);
    world.transform(*transform.get_world()->matrix);
    return std::pair<double, double>(world.x, world.y);
  });
}

bool GeometryUtils::point_in_geometry(const calvane::Vector& point,
                                      calvane::geometry::Geometry& geometry) const {
  // Without a transform there is no world position, so the point counts as outside.
  if (!geometry.transform) return false;
  // Read through const: a mutable walk would count as a change to the list, and the geometry
  // would pack its vertices again at its next batch.
  const calvane::geometry::VertexList& vertices = geometry.vertices;
  std::vector<calvane::VectorPtr> positions;
  positions.reserve(vertices.size());
  // Copies only the position pointers, so the vertices themselves are not duplicated.
  for (const calvane::geometry::VertexPtr& v : vertices) positions.push_back(v->pos);
  return point_in_world_outline(point, positions, *geometry.transform);
}

calvane::VectorPtr GeometryUtils::random_point_in_unit_circle() const {
  // The square root makes points uniform over the disk's area, rather than bunched near the
  // center.
  const double r = std::sqrt(rt::Random::instance().next_double());
  // The angle spans from -two_pi to two_pi.
  const double angle = (2 * rt::Random::instance().next_double() - 1) * two_pi;
  return calvane::Vector::create(std::cos(angle) * r, std::sin(angle) * r, 0, 0);
}

calvane::VectorPtr GeometryUtils::intersect_ray_plane(const calvane::Vector& origin,
                                                      const calvane::Vector& direction,
                                                      const calvane::Vector& normal,
                                                      const calvane::Vector& point) const {
  const calvane::Vector diff(point.x - origin.x, point.y - origin.y, point.z - origin.z);
  // t is the distance along the direction, in units of direction's length, at which the ray meets
  // the plane through point with this normal.
  const double t = diff.dot(normal) / direction.dot(normal);
  const calvane::VectorPtr step = calvane::Vector::Multiply(direction, t);
  return calvane::Vector::create(origin.x + step->x, origin.y + step->y, origin.z + step->z, 0);
}

const rt::TypeInfo& GeometryUtils::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<GeometryUtils>("vesk.utils.GeometryUtils")
          .factory([](const rt::Args&) { return std::make_shared<GeometryUtils>(); })
          .method("segments_for_smooth_circle",
                  [](GeometryUtils& g, const rt::Args& a) {
                    return rt::Value(g.segments_for_smooth_circle(
                        rt::arg(a, 0).to_number(),
                        rt::Convert<std::optional<double>>::from(rt::arg(a, 1))));
                  })
          .method("random_point_in_unit_circle",
                  [](GeometryUtils& g, const rt::Args&) {
                    return rt::Value(g.random_point_in_unit_circle());
                  })
          .method("point_in_polygon",
                  [](GeometryUtils& g, const rt::Args& a) {
                    std::vector<calvane::VectorPtr> verts;
                    // A third argument that is not an array gives an empty vertex list.
                    if (rt::arg(a, 2).is_array())
                      for (const rt::Value& v : *rt::arg(a, 2).as_array())
                        verts.push_back(v.object_as<calvane::Vector>());
                    return rt::Value(g.point_in_polygon(rt::arg(a, 0).object_as<calvane::Vector>(),
                                                        rt::arg(a, 1).object_as<calvane::Vector>(),
                                                        verts));
                  })
          .method("point_in_geometry",
                  [](GeometryUtils& g, const rt::Args& a) {
                    auto point = rt::arg(a, 0).object_as<calvane::Vector>();
                    auto geometry = rt::arg(a, 1).object_as<calvane::geometry::Geometry>();
                    // If either argument does not convert, the call returns false without running
                    // the test.
                    return rt::Value(point && geometry && g.point_in_geometry(*point, *geometry));
                  })
          .method("intersect_ray_plane",
                  [](GeometryUtils& g, const rt::Args& a) {
                    auto v = [&a](size_t i) { return rt::arg(a, i).object_as<calvane::Vector>(); };
                    return rt::Value(g.intersect_ray_plane(*v(0), *v(1), *v(2), *v(3)));
                  })
          .build();
  return info;
}

}  // namespace vesk::utils
