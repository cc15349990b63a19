/*
 * Declares the arc, a ring outline whose init removes its last two vertices, the closing line from
 * the last rim point back to the first, so it stays open.
 */
#pragma once
// calvane::geometry::ArcGeometry: a ring outline without its closing segment.
#include <memory>

#include "renderer/geometry/RingGeometry.h"

namespace calvane::geometry {

class ArcGeometry;
using ArcGeometryPtr = std::shared_ptr<ArcGeometry>;

class ArcGeometry : public RingGeometry {
 public:
  static ArcGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<ArcGeometry>(options);
  }

  void init(const rt::RecordPtr& options) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
