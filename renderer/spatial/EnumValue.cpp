/*
 * Each enumeration keeps one static list of shared EnumValue objects in index order, and every
 * conversion goes through it. enum_value indexes the list with the enumerator's integer,
 * enum_index_of maps a record's value back to an index, and the by-name tables are built once from
 * the same lists, which outlive them as statics.
 */
#include "renderer/spatial/EnumValue.h"

#include <memory>
#include <vector>

#include "renderer/math/Error.h"
#include "runtime/Reflect.h"

namespace calvane {

namespace {
using Values = EnumValues;

const Values& projection_values() {
  // Built on the first call and never rebuilt, so every lookup hands out the same object.
  // Positions must equal the enumerators' integers.
  static const Values values{std::make_shared<EnumValue>("ProjectionType", 0, "ortho"),
                             std::make_shared<EnumValue>("ProjectionType", 1, "perspective"),
                             std::make_shared<EnumValue>("ProjectionType", 2, "custom")};
  return values;
}
const Values& fov_values() {
  static const Values values{std::make_shared<EnumValue>("FOVType", 0, "vertical"),
                             std::make_shared<EnumValue>("FOVType", 1, "horizontal")};
  return values;
}

}  // namespace

std::optional<int> enum_index_of(const rt::Value& v, const Values& values) {
  if (auto e = v.object_as<EnumValue>()) {
    // A value of the other enumeration gives none rather than its index: FOVType.horizontal read
    // as a projection does not become perspective.
    if (e->type_name == values.front()->type_name) return e->index;
    return std::nullopt;
  }
  if (v.is_number()) {
    int i = v.as_int();
    // A number counts only when in range: for projections 2 gives custom, while 3 or -1 give none.
    if (i >= 0 && i < static_cast<int>(values.size())) return i;
  }
  return std::nullopt;
}

rt::TypeInfo enum_type_table(const char* dotted, const Values& values) {
  rt::TypeBuilder<EnumValue> b(dotted);
  b.factory([&values](const rt::Args& a) -> rt::ObjectPtr {
    const rt::Value& name = rt::arg(a, 0);
    for (const auto& v : values) {
      if (name.is_string() && name.as_string() == v->name) {
        // The name must be the only argument. A match with more raises "Invalid Arg Count", and no
        // match or a non-string name raises "Invalid constructor".
        if (a.size() > 1) throw Error("Invalid Arg Count");
        return v;
      }
    }
    throw Error("Invalid constructor");
  });
  for (const auto& v : values) b.static_fn(v->name, [v](const rt::Args&) { return rt::Value(v); });
  b.field("index",
          std::function<rt::Value(EnumValue&)>([](EnumValue& e) { return rt::Value(e.index); }))
      .method("toString", [](EnumValue& e, const rt::Args&) { return rt::Value(e.toString()); });
  return b.build();
}

rt::Value enum_value(ProjectionType v) {
  return rt::Value(projection_values()[static_cast<int>(v)]);
}
rt::Value enum_value(FOVType v) {
  return rt::Value(fov_values()[static_cast<int>(v)]);
}

std::optional<ProjectionType> projection_type_of(const rt::Value& v) {
  auto i = enum_index_of(v, projection_values());
  return i ? std::optional(static_cast<ProjectionType>(*i)) : std::nullopt;
}
std::optional<FOVType> fov_type_of(const rt::Value& v) {
  auto i = enum_index_of(v, fov_values());
  return i ? std::optional(static_cast<FOVType>(*i)) : std::nullopt;
}

const rt::TypeInfo& projection_type_info() {
  static const rt::TypeInfo table = enum_type_table("calvane.ProjectionType", projection_values());
  return table;
}
const rt::TypeInfo& fov_type_info() {
  static const rt::TypeInfo table = enum_type_table("calvane.FOVType", fov_values());
  return table;
}

const rt::TypeInfo& EnumValue::type_info() const {
  // Any type name other than FOVType is given the ProjectionType table.
  return type_name == "FOVType" ? fov_type_info() : projection_type_info();
}

}  // namespace calvane
