#pragma once
// calvane::geometry::GeometryState: the render state of one drawable (primitive type, shader,
// texture, depth, group, clip flag and rectangle) with a dirty flag that says whether a part
// the batcher applies to GL was set since the flag was last cleared. Depth never dirties.
#include <cstdint>
#include <memory>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane {
class Shader;
class Texture;
using ShaderPtr = std::shared_ptr<Shader>;
using TexturePtr = std::shared_ptr<Texture>;
}  // namespace calvane

namespace calvane::geometry {

class GeometryState;
using GeometryStatePtr = std::shared_ptr<GeometryState>;

class GeometryState : public rt::Object {
 public:
  GeometryState();
  static GeometryStatePtr create() { return std::make_shared<GeometryState>(); }

  bool dirty = false;
  int32_t primitive_type = 0;
  ShaderPtr shader;
  TexturePtr texture;
  double depth = 0;
  int32_t group = 0;
  bool clip = false;
  RectanglePtr clip_rect;
  bool log = false;

  virtual void clone_onto(GeometryState& target) const;
  virtual void str() {}
  virtual void clean() { dirty = false; }
  virtual void update(const GeometryState& source);
  virtual int32_t set_primitive_type(int32_t v);
  virtual TexturePtr set_texture(TexturePtr v);
  virtual ShaderPtr set_shader(ShaderPtr v);
  virtual double set_depth(double v);
  virtual int32_t set_group(int32_t v);
  virtual bool set_clip(bool v);
  virtual RectanglePtr set_clip_rect(RectanglePtr v);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
