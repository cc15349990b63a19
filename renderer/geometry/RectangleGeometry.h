#pragma once
// calvane::geometry::RectangleGeometry: the outline of a rectangle as four line segments (top,
// right, bottom, left); `set` also re-applies visibility, colour and position.
#include <memory>

#include "renderer/geometry/Geometry.h"

namespace calvane::geometry {

class RectangleGeometry;
using RectangleGeometryPtr = std::shared_ptr<RectangleGeometry>;

class RectangleGeometry : public Geometry {
 public:
  // Options: the geometry's, plus x, y, w, h, rect, color, visible, immediate.
  static RectangleGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<RectangleGeometry>(options);
  }

  void init(const rt::RecordPtr& options) override;
  virtual void set(const rt::RecordPtr& options);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
