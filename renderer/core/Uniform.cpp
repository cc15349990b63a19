/*
 * Holds one shader uniform's name, GL location, declared kind and value, and gives scripts a
 * read-only view of them, with the variant value converted to a script value.
 */
#include "renderer/core/Uniform.h"

#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace calvane {

double Uniform::number() const {
  // Only the two numeric alternatives convert; any object or an empty value reads as 0.
  if (auto i = std::get_if<int32_t>(&value)) return *i;
  if (auto d = std::get_if<double>(&value)) return *d;
  return 0;
}

rt::Value Uniform::value_of() const {
  return std::visit(
      [](const auto& v) -> rt::Value {
        using V = std::decay_t<decltype(v)>;
        // An empty variant becomes a null script value; every other alternative converts directly.
        if constexpr (std::is_same_v<V, std::monostate>)
          return rt::Value();
        else
          return rt::Value(v);
      },
      value);
}

const rt::TypeInfo& Uniform::type_info() const {
  return type_table();
}

const rt::TypeInfo& Uniform::type_table() {
  static const rt::TypeInfo info = rt::TypeBuilder<Uniform>("calvane.Uniform")
                                       .field("name", &Uniform::name)
                                       .field("value", [](Uniform& u) { return u.value_of(); })
                                       .field("type", &Uniform::type)
                                       .field("location", &Uniform::location)
                                       .listed({"name", "value", "type", "location"})
                                       .build();
  return info;
}

}  // namespace calvane
