#pragma once
// calvane::geometry::Vertex: position, colour, eight texture-coordinate slots and a normal.
// The position, colour and normal objects are kept as handed in, so vertices built from one
// colour share it; only `clone` makes a vertex that shares nothing. Nothing draws the normal, so
// a vertex built without one makes its default when it is first reached for.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "renderer/geometry/TextureCoord.h"
#include "renderer/math/Forward.h"
#include "renderer/math/PackMark.h"
#include "runtime/Object.h"

namespace calvane::geometry {

class Vertex;
using VertexPtr = std::shared_ptr<Vertex>;

// The drawn references of a vertex and the marks of the geometries that packed it.
struct VertexParts {
  PartRef<Vector, VertexParts, 0> pos;
  PartRef<Color, VertexParts, 1> color;
  PartRef<TextureCoordSet, VertexParts, 2> uv;
  PackSlot pack_slot;
};
static_assert(std::is_standard_layout_v<VertexParts> && sizeof(VectorPtr) == sizeof(ColorPtr) &&
              sizeof(VectorPtr) == sizeof(TextureCoordSetPtr) &&
              offsetof(VertexParts, color) == sizeof(VectorPtr) &&
              offsetof(VertexParts, uv) == 2 * sizeof(VectorPtr) &&
              offsetof(VertexParts, pack_slot) == 3 * sizeof(VectorPtr));

class Vertex : public rt::Object, public VertexParts {
 public:
  explicit Vertex(VectorPtr pos, ColorPtr color = nullptr, VectorPtr normal = nullptr);
  static VertexPtr create(VectorPtr pos, ColorPtr color = nullptr, VectorPtr normal = nullptr) {
    return std::make_shared<Vertex>(std::move(pos), std::move(color), std::move(normal));
  }

  MadeOnUse<Vector> normal;

  virtual VertexPtr clone() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
