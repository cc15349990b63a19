#pragma once
// Planar helpers: the even-odd point-in-polygon test and circle smoothness.
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Object.h"

namespace vesk::utils {

template <typename P>
concept PointerLike = requires(const P& p) {
  p->x;
  p.get();
};

class GeometryUtils : public rt::Object {
 private:
  template <typename Pt, typename P, typename Deref>
  static bool test_polygon(const Pt& point, const Pt* offset, const std::vector<P>& verts,
                           Deref&& deref) {
    const double ox = offset ? offset->x : 0.0, oy = offset ? offset->y : 0.0;
    return crossing_test(point.x, point.y, verts.size(), [&](size_t k) {
      return std::pair<double, double>(deref(verts[k]).x + ox, deref(verts[k]).y + oy);
    });
  }

 public:
  static constexpr double two_pi = 6.283185307179586;

  // Number of segments for a smooth circle: sqrt(radius) * smooth, truncated (smooth 5 when
  // absent).
  virtual int segments_for_smooth_circle(double radius, std::optional<double> smooth = {}) const;

  // Even-odd test of (px, py) against the closed outline of n points, point k at `at(k)`.
  // Only x and y take part; the winding direction does not matter.
  static bool crossing_test(double px, double py, size_t n,
                            const std::function<std::pair<double, double>(size_t)>& at);

  // Whether the point lies inside the polygon of verts, each moved by offset when given.
  // Any point type with x and y members serves, held by value (offset by pointer) or by
  // shared pointer (offset a possibly null pointer).
  template <typename P>
  requires(!PointerLike<P>) bool point_in_polygon(const P& point,
                                                  const std::type_identity_t<P>* offset,
                                                  const std::vector<P>& verts) const {
    return test_polygon(point, offset, verts, [](const P& p) -> const P& { return p; });
  }
  template <typename P>
  requires PointerLike<P>
  bool point_in_polygon(const P& point, const std::type_identity_t<P>& offset,
                        const std::vector<P>& verts) const {
    return test_polygon(
        *point, offset.get(), verts, [](const P& p) -> const auto& { return *p; });
  }

  // The outline test in world space: the local positions, placed by the transform's world
  // matrix (brought up to date first), tested against a point in world coordinates. Each edge
  // transforms copies of both of its end points; nothing is kept between edges or calls.
  virtual bool point_in_world_outline(const calvane::Vector& point,
                                      const std::vector<calvane::VectorPtr>& local_positions,
                                      calvane::Transform& transform) const;

  // Whether the point (world coordinates) lies inside the outline of all the geometry's vertex
  // positions, in list order, placed by its transform. A dropped geometry is never hit.
  virtual bool point_in_geometry(const calvane::Vector& point,
                                 calvane::geometry::Geometry& geometry) const;

  // A uniformly distributed point of the unit disc (z and w 0), from the general random source.
  virtual calvane::VectorPtr random_point_in_unit_circle() const;
  // Where the ray meets the plane (w 0); no test on the ray's direction or side.
  virtual calvane::VectorPtr intersect_ray_plane(const calvane::Vector& origin,
                                                 const calvane::Vector& direction,
                                                 const calvane::Vector& normal,
                                                 const calvane::Vector& point) const;

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk::utils
