#pragma once
// calvane::geometry::CircleGeometry: a filled ellipse, or a sector of one, as triangles sharing
// the centre. Its vertices are computed once from the options; the transform places the centre.
// The ring (outline) and the arc (outline without its closing segment) derive from it.
#include <cstdint>
#include <memory>
#include <optional>

#include "renderer/geometry/Geometry.h"

namespace calvane::geometry {

// Segments for a smooth circle: sqrt(radius) * smooth (5 when absent), truncated.
int32_t segments_for_smooth_circle(double radius, std::optional<double> smooth = {});

class CircleGeometry;
using CircleGeometryPtr = std::shared_ptr<CircleGeometry>;

class CircleGeometry : public Geometry {
 public:
  static constexpr double degrees_to_radians = 0.017453292519943278;

  // Options: the geometry's, plus x, y, r, rx, ry, start_angle, end_angle, steps, smooth,
  // visible. The angles' defaults and the computed step count are written back into the record.
  static CircleGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<CircleGeometry>(options);
  }

  void init(const rt::RecordPtr& options) override;

  // Appends the vertices of one shape centred on the origin and moves the transform to (x, y).
  virtual void set(double x, double y, double rx, double ry, int32_t steps, double start_angle = 0,
                   double end_angle = 360);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 protected:
  // Walks `count` rim points from `start` (radians) in steps of `theta` by repeated rotation,
  // calling `at` with each point (its y scaled for the ellipse) in order.
  template <typename F>
  static void walk_rim(double rx, double ry, double start, double theta, int64_t count, F&& at);
  void move_to(double x, double y);
};

}  // namespace calvane::geometry
