#pragma once
// Reading the shapes' option records: a key counts as given when the record holds a non-null
// value for it. Numbers convert with Value::to_number, flags with Value::to_flag.
#include <memory>
#include <optional>
#include <string_view>

#include "renderer/math/Forward.h"
#include "runtime/Value.h"

namespace calvane::geometry::options {

inline bool has(const rt::RecordPtr& o, std::string_view key) {
  return o && o->has(key);
}
inline rt::Value get(const rt::RecordPtr& o, std::string_view key) {
  return o ? o->get(key) : rt::Value();
}
inline double number(const rt::RecordPtr& o, std::string_view key, double def = 0) {
  const rt::Value v = get(o, key);
  return v.is_null() ? def : v.to_number();
}
inline std::optional<double> maybe(const rt::RecordPtr& o, std::string_view key) {
  const rt::Value v = get(o, key);
  if (v.is_null()) return std::nullopt;
  return v.to_number();
}
inline std::optional<bool> flag(const rt::RecordPtr& o, std::string_view key) {
  const rt::Value v = get(o, key);
  if (v.is_null()) return std::nullopt;
  return v.to_flag();
}
template <typename T>
std::shared_ptr<T> object(const rt::RecordPtr& o, std::string_view key) {
  return get(o, key).object_as<T>();
}

// x, y, w and h of the record (a missing one 0); a `rect` entry, a rectangle or a record,
// replaces all four (a component it lacks 0).
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};
Box box(const rt::RecordPtr& o);

}  // namespace calvane::geometry::options
