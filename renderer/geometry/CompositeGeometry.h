#pragma once
// calvane::geometry::CompositeGeometry: groups other geometry under one transform. It has no
// vertices of its own; its setters, translate and drop are forwarded to its children, and its
// own state and key do not follow them.
#include <memory>
#include <string>
#include <vector>

#include "renderer/geometry/Geometry.h"

namespace calvane::geometry {

class CompositeGeometry;
using CompositeGeometryPtr = std::shared_ptr<CompositeGeometry>;

class CompositeGeometry : public Geometry {
 public:
  static CompositeGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<CompositeGeometry>(options);
  }

  // The children, shared with whoever handed the list to `replace`.
  std::shared_ptr<std::vector<GeometryPtr>> geometry =
      std::make_shared<std::vector<GeometryPtr>>();

  virtual void clear();
  virtual void replace(std::shared_ptr<std::vector<GeometryPtr>> list);
  virtual bool has_geometry(const GeometryPtr& g) const;
  virtual void add_geometry(const GeometryPtr& g);
  virtual void remove_geometry(const GeometryPtr& g);
  virtual void add_to_batcher(Batcher& batcher);

  void drop(bool remove = true) override;
  void translate(const Vector& offset) override;
  bool set_locked(bool v) override;
  bool set_dirty(bool v) override;
  int32_t set_primitive_type(int32_t v) override;
  TexturePtr set_texture(TexturePtr v) override;
  bool set_visible(bool v) override;
  ColorPtr set_color(ColorPtr c) override;
  ShaderPtr set_shader(ShaderPtr v) override;
  double set_depth(double v) override;
  int32_t set_group(int32_t v) override;
  RectanglePtr set_clip_rect(RectanglePtr r) override;
  virtual std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
