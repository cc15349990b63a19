#pragma once
// calvane::geometry::RingGeometry: the closed outline of an ellipse, or of a sector of one, as
// line segments; a partial ring closes with a chord back to its first point.
#include <memory>

#include "renderer/geometry/CircleGeometry.h"

namespace calvane::geometry {

class RingGeometry;
using RingGeometryPtr = std::shared_ptr<RingGeometry>;

class RingGeometry : public CircleGeometry {
 public:
  static RingGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<RingGeometry>(options);
  }

  void init(const rt::RecordPtr& options) override;
  // Fewer than one step adds no vertex: there is no rim point to close the outline with.
  void set(double x, double y, double rx, double ry, int32_t steps, double start_angle = 0,
           double end_angle = 360) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
