#pragma once
// calvane::geometry::UVMappedGeometry: what the quad and the plane share. Six vertices, two
// triangles, whose texture mapping is given in pixels (`uv`) or in normalised texture space
// (`uv_space`), remembered, and mirrored by the flips once the shape is set.
#include <functional>
#include <memory>
#include <vector>

#include "renderer/geometry/Geometry.h"

namespace calvane::geometry {

class UVMappedGeometry : public Geometry {
 public:
  bool flipx = false;
  bool flipy = false;
  // The last mapping in normalised texture space; made by the construction from options (or
  // by the first mapping of a shape built without them).
  RectanglePtr _uv_cache;
  bool is_set = false;

  virtual void uv(const Rectangle& rect);
  virtual void uv_space(const Rectangle& rect);
  virtual bool set_flipx(bool value);
  virtual bool set_flipy(bool value);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 protected:
  // The shared construction: the geometry's, then (with options) the flips, the cache, `build`
  // (which sets the shape) and the visible and immediate options.
  void init_mapped(const rt::RecordPtr& options, const std::function<void()>& build);
  // Replaces the vertices by `verts`, places the transform at `pos` and maps the whole texture.
  void rebuild(const std::vector<VertexPtr>& verts, VectorPtr pos);
};

}  // namespace calvane::geometry
