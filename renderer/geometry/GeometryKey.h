#pragma once
// calvane::geometry::GeometryKey: the sort key of one geometry. Plain data, refilled by its
// geometry while no tree holds it.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace calvane {
class Shader;
class Texture;
using ShaderPtr = std::shared_ptr<Shader>;
using TexturePtr = std::shared_ptr<Texture>;
}  // namespace calvane

namespace calvane::geometry {

class GeometryKey : public rt::Object {
 public:
  double timestamp = 0;
  int32_t sequence = 0;
  std::string uuid;
  int32_t primitive_type = 0;
  TexturePtr texture;
  ShaderPtr shader;
  int32_t group = 0;
  double depth = 0;
  bool clip = false;
  // The owning geometry's creation number, fixed for its life: the last tie-break of the
  // batcher's order, so two keys of different geometry never compare equal.
  int64_t creation = 0;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

using GeometryKeyPtr = std::shared_ptr<GeometryKey>;

}  // namespace calvane::geometry
