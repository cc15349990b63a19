/*
 * Registers GeometryKey with the runtime's reflection: a factory that makes an empty key, and
 * named fields for its sort parts. Plain members are bound directly. Texture and shader go through
 * a getter and a setter that convert the value to the resource type. The table is built on the
 * first call of `info` and shared after that.
 */
#include "renderer/geometry/GeometryKey.h"

#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "runtime/Reflect.h"

namespace calvane::geometry {

namespace {
rt::TypeInfo build_info() {
  using K = GeometryKey;
  rt::TypeBuilder<K> b("calvane.geometry.GeometryKey");
  b.factory([](const rt::Args&) { return std::make_shared<GeometryKey>(); });
  // creation gets a getter and no setter, and is handed out as a double. Numbers above 2^53 would
  // lose precision there.
  b.field("timestamp", &K::timestamp)
      .field("sequence", &K::sequence)
      .field("uuid", &K::uuid)
      .field("primitive_type", &K::primitive_type)
      .field("texture", [](K& k) { return rt::Value(k.texture); },
             [](K& k, const rt::Value& v) { k.texture = v.object_as<Texture>(); })
      .field("shader", [](K& k) { return rt::Value(k.shader); },
             [](K& k, const rt::Value& v) { k.shader = v.object_as<Shader>(); })
      .field("group", &K::group)
      .field("depth", &K::depth)
      .field("clip", &K::clip)
      .field("creation", [](K& k) { return rt::Value(static_cast<double>(k.creation)); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& GeometryKey::info() {
  // A function-local static, so the table is built once, on first use, and every later call
  // returns the same one.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& GeometryKey::type_info() const { return info(); }

}  // namespace calvane::geometry
