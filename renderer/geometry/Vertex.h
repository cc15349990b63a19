#pragma once
// calvane::geometry::Vertex: position, colour, eight texture-coordinate slots and a normal.
// The position, colour and normal objects are kept as handed in, so vertices built from one
// colour share it; only `clone` makes a vertex that shares nothing.
#include <memory>

#include "renderer/geometry/TextureCoord.h"
#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane::geometry {

class Vertex;
using VertexPtr = std::shared_ptr<Vertex>;

class Vertex : public rt::Object {
 public:
  explicit Vertex(VectorPtr pos, ColorPtr color = nullptr, VectorPtr normal = nullptr);
  static VertexPtr create(VectorPtr pos, ColorPtr color = nullptr, VectorPtr normal = nullptr) {
    return std::make_shared<Vertex>(std::move(pos), std::move(color), std::move(normal));
  }

  VectorPtr pos;
  ColorPtr color;
  TextureCoordSetPtr uv;
  VectorPtr normal;

  virtual VertexPtr clone() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
