#pragma once
// calvane::geometry::PlaneGeometry: a textured rectangle lying flat in the x-z plane at a
// height y, two triangles, mapped and mirrored like the quad.
#include <memory>

#include "renderer/geometry/UVMappedGeometry.h"

namespace calvane::geometry {

class PlaneGeometry;
using PlaneGeometryPtr = std::shared_ptr<PlaneGeometry>;

class PlaneGeometry : public UVMappedGeometry {
 public:
  // Options: the geometry's, plus x, y, z, w, h, flipx, flipy, visible, immediate.
  static PlaneGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<PlaneGeometry>(options);
  }

  void init(const rt::RecordPtr& options) override;

  // quad.x and quad.y place the plane along x and z, quad.w and quad.h are its extent; y is
  // its height.
  virtual void set(const Rectangle& quad, double y);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
