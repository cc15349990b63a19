#pragma once
// calvane::BatchState: during one batcher walk, the GL state in force and the state the next
// geometry asks for. `update` says whether pending vertices must be drawn first; `activate`
// binds texture and shader, runs group callbacks and switches scissor clipping.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane {

class Batcher;
class Shader;
class Texture;
using ShaderPtr = std::shared_ptr<Shader>;
using TexturePtr = std::shared_ptr<Texture>;
namespace geometry {
class Geometry;
class GeometryState;
using GeometryStatePtr = std::shared_ptr<GeometryState>;
}  // namespace geometry

// Final, so that the walk's calls for each geometry are direct.
class BatchState final : public rt::Object {
 public:
  explicit BatchState(Batcher* batcher);

  // The batcher whose walk this is; it outlives the state.
  Batcher* batcher;
  geometry::GeometryStatePtr geom_state;
  geometry::GeometryStatePtr last_geom_state;
  std::optional<std::string> last_texture_id;
  // The texture object last bound: two textures may share a resource id or a GL id, so the
  // switch compares objects.
  std::weak_ptr<Texture> last_texture;
  std::optional<int32_t> last_shader_id;
  int32_t last_group = -1;
  bool is_clipping = false;
  RectanglePtr clip_rect;
  RectanglePtr last_clip_rect;
  bool log = false;

  // The shader `activate` would use: the state's own, else a default one.
  virtual ShaderPtr active_shader() const;
  virtual void activate(Batcher& batcher);
  virtual void deactivate(Batcher& batcher);
  virtual bool update(geometry::Geometry& geometry);
  virtual void str() {}

  // Marks the working state dirty, so the next `activate` applies it whole.
  void force_dirty();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  // What `activate` does when there is something to apply.
  [[gnu::noinline]] void apply(Batcher& batcher);
};

using BatchStatePtr = std::shared_ptr<BatchState>;

}  // namespace calvane
