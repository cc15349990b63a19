/*
 * Builds vertices, copies them deeply, and registers the Vertex type and its four object fields
 * with the runtime's reflection. A new vertex always gets a colour and its own texture-coordinate
 * set. The position is kept as given, and the normal is stored only when one is passed.
 */
#include "renderer/geometry/Vertex.h"

#include "renderer/math/ByName.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace calvane::geometry {

// A null colour becomes a new default Color, and every vertex gets a fresh TextureCoordSet; pos
// may stay null.
Vertex::Vertex(VectorPtr pos_, ColorPtr color_, VectorPtr normal_)
    : VertexParts{PartRef<Vector, VertexParts, 0>(std::move(pos_)),
                  PartRef<Color, VertexParts, 1>(color_ ? std::move(color_) : Color::create()),
                  PartRef<TextureCoordSet, VertexParts, 2>(TextureCoordSet::create()),
                  {}} {
  // Without a normal the member is left alone, to be made on first use.
  if (normal_) normal = std::move(normal_);
}

VertexPtr Vertex::clone() const {
  // Each part is rebuilt rather than shared: a null position or colour becomes a default one, and
  // a normal that was never made stays unmade in the copy.
  auto copy = create(pos ? Vector::create(pos->x, pos->y, pos->z, pos->w) : Vector::create(),
                     color ? color->clone() : Color::create(),
                     normal.made() && normal
                         ? Vector::create(normal->x, normal->y, normal->z, normal->w)
                         : nullptr);
  // The set's own clone copies uv0 and only those other slots that were already made.
  copy->uv = uv ? uv->clone() : TextureCoordSet::create();
  return copy;
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;

rt::TypeInfo build_info() {
  using V = Vertex;
  rt::TypeBuilder<V> b("calvane.geometry.Vertex");
  b.factory([](const Args& a) {
    return V::create(object<Vector>(rt::arg(a, 0)), object<Color>(rt::arg(a, 1)),
                     object<Vector>(rt::arg(a, 2)));
  });
  // A value of the wrong type stores nothing (null).
  b.field("pos", [](V& v) { return Value(v.pos.ptr()); },
          [](V& v, const Value& x) { v.pos = object<Vector>(x); });
  b.field("color", [](V& v) { return Value(v.color.ptr()); },
          [](V& v, const Value& x) { v.color = object<Color>(x); });
  b.field("uv", [](V& v) { return Value(v.uv.ptr()); },
          [](V& v, const Value& x) { v.uv = object<TextureCoordSet>(x); });
  b.field("normal", [](V& v) { return Value(v.normal.ptr()); },
          [](V& v, const Value& x) { v.normal = object<Vector>(x); });
  // Returns a copy that shares no position, colour, normal or coordinate objects with the
  // original.
  b.method("clone", [](V& v, const Args&) { return Value(v.clone()); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& Vertex::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Vertex::type_info() const { return info(); }

}  // namespace calvane::geometry
