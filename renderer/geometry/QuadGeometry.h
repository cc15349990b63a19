#pragma once
// calvane::geometry::QuadGeometry: a textured rectangle of six vertices (two triangles) with its
// corner at the geometry's origin; the transform carries its position, so moving a quad never
// rewrites its vertices.
#include <memory>

#include "renderer/geometry/UVMappedGeometry.h"

namespace calvane::geometry {

class QuadGeometry;
using QuadGeometryPtr = std::shared_ptr<QuadGeometry>;

class QuadGeometry : public UVMappedGeometry {
 public:
  // Options: the geometry's, plus x, y, w, h, rect, flipx, flipy, visible, immediate.
  static QuadGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<QuadGeometry>(options);
  }

  void init(const rt::RecordPtr& options) override;

  virtual void resize(const Vector& size);
  virtual void set(const Rectangle& quad);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
