#pragma once
// calvane::geometry::QuadPackGeometry: many separate textured quads in one geometry, sharing its
// texture, shader, depth and sort key. Each quad is six vertices at absolute positions in the
// geometry's space, reached by the id `quad_add` returns.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "renderer/geometry/Geometry.h"

namespace calvane::geometry {

// One quad of a pack. Its six vertices are the very objects in the geometry's vertex list while
// the quad is visible, and out of the list while it is hidden.
class PackedQuad : public rt::Object {
 public:
  int32_t uid = 0;
  std::vector<VertexPtr> verts;
  bool flipx = false;
  bool flipy = false;
  bool visible = true;
  RectanglePtr _uv_cache;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};
using PackedQuadPtr = std::shared_ptr<PackedQuad>;

class QuadPackGeometry;
using QuadPackGeometryPtr = std::shared_ptr<QuadPackGeometry>;

class QuadPackGeometry : public Geometry {
 public:
  static QuadPackGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<QuadPackGeometry>(options);
  }

  std::map<int32_t, PackedQuadPtr> quads;

  void init(const rt::RecordPtr& options) override;

  virtual void clear();
  // Options: x, y, w, h, color, uv (texture pixels), flipx, flipy, visible. The defaults of
  // visible, flipx and flipy are written back into the record. Ids never repeat.
  virtual int32_t quad_add(const rt::RecordPtr& options);
  virtual void quad_remove(int32_t id);
  virtual void quad_visible(int32_t id, bool visible);
  virtual void quad_resize(int32_t id, const Rectangle& rect);
  virtual void quad_pos(int32_t id, const Vector& pos);
  virtual void quad_color(int32_t id, const ColorPtr& color);
  virtual void quad_alpha(int32_t id, double alpha);
  virtual void quad_uv_space(int32_t id, const Rectangle& rect);
  virtual void quad_uv(int32_t id, const Rectangle& rect);
  virtual void quad_flipx(int32_t id, bool value);
  virtual void quad_flipy(int32_t id, bool value);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  // The quad of that id, or null when there is none or the pack was dropped.
  PackedQuad* find(int32_t id);
};

}  // namespace calvane::geometry
