#pragma once
// calvane::geometry::GeometryState: the render state of one drawable (primitive type, shader,
// texture, depth, group, clip flag and rectangle) with a dirty flag that says whether a part
// the batcher applies to GL was set since the flag was last cleared. Depth never dirties.
#include <cstdint>
#include <memory>

#include "renderer/math/Forward.h"
#include "renderer/math/HotPool.h"
#include "renderer/math/Rectangle.h"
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

// Final: the batcher calls its comparisons once per geometry it walks, made inline below.
class GeometryState final : public rt::Object {
 public:
  GeometryState();
  static GeometryStatePtr create() { return make_hot<GeometryState>(); }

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

inline void GeometryState::clone_onto(GeometryState& target) const {
  // A resource the target already holds is not assigned again (no reference counting), and
  // the target ends dirty, as its setters leave it.
  if (target.texture != texture) target.texture = texture;
  if (target.shader != shader) target.shader = shader;
  target.group = group;
  target.depth = depth;
  target.primitive_type = primitive_type;
  target.clip = clip;
  target.dirty = true;
  if (target.clip_rect && clip_rect) target.clip_rect->copy_from(*clip_rect);
}

inline void GeometryState::update(const GeometryState& source) {
  // A NaN depth never equals, so it is always copied.
  if (!(source.depth == depth)) set_depth(source.depth);
  if (source.group != group) set_group(source.group);
  if (source.texture != texture) set_texture(source.texture);
  if (source.shader != shader) set_shader(source.shader);
  if (source.primitive_type != primitive_type) set_primitive_type(source.primitive_type);
  if (source.clip != clip) set_clip(source.clip);
  if (clip_rect && source.clip_rect && !clip_rect->equal(source.clip_rect.get()))
    clip_rect->set(source.clip_rect->x, source.clip_rect->y, source.clip_rect->w,
                   source.clip_rect->h);
}

}  // namespace calvane::geometry
