#pragma once
// Small helpers for the by-name tables of the maths and spatial classes: reading call
// arguments, returning the receiver, and moving number lists between rt::Array and
// std::vector<double>.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/buffers/Float32Array.h"
#include "renderer/math/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace calvane::byname {

// A numeric argument: absent or null gives `def`, anything else its number conversion.
inline double num(const rt::Args& a, size_t i, double def = 0) {
  const rt::Value& v = rt::arg(a, i);
  return v.is_null() ? def : v.to_number();
}
// An optional numeric argument: absent or null gives no value.
inline std::optional<double> maybe(const rt::Args& a, size_t i) {
  const rt::Value& v = rt::arg(a, i);
  if (v.is_null()) return std::nullopt;
  return v.to_number();
}
inline int integer(const rt::Args& a, size_t i, int def = 0) {
  const rt::Value& v = rt::arg(a, i);
  return v.is_null() ? def : rt::Convert<int>::from(v);
}
// An object argument that must be present and of class T; otherwise `message` is raised.
template <typename T>
T& need(const rt::Args& a, size_t i, const std::string& message) {
  auto p = rt::arg(a, i).object_as<T>();
  if (!p) throw Error(message);
  return *p;
}
// A required operand of operation `op` of `owner`: a missing one raises
// "<owner>.<op> <what> was handed in as null".
template <typename T>
const T& operand(const rt::Args& a, size_t i, const char* owner, const char* op, const char* what) {
  return need<T>(a, i, std::string(owner) + "." + op + " " + what + " was handed in as null");
}
// The receiver as a value (null for an object that is not shared-owned).
template <typename T>
rt::Value self(T& obj) {
  return rt::Value(std::static_pointer_cast<T>(obj.weak_from_this().lock()));
}
// An object stored by name: the value when it is of class T, else null.
template <typename T>
std::shared_ptr<T> object(const rt::Value& v) {
  return v.object_as<T>();
}

// Accessor types for by-name fields and properties written as lambdas.
template <typename C>
using Get = std::function<rt::Value(C&)>;
template <typename C>
using Put = std::function<void(C&, const rt::Value&)>;

// A by-name field over a packed part's number (a `Channel`): reads as the number, and a write
// stores through the channel, so it marks the geometries that packed the part.
template <typename C, typename Ch, typename P>
void channel_field(rt::TypeBuilder<C>& b, std::string name, Ch P::*member) {
  b.field(
      std::move(name), [member](C& c) { return rt::Value(static_cast<double>(c.*member)); },
      [member](C& c, const rt::Value& v) { c.*member = v.to_number(); });
}

// Typed arrays travel by name as their views.
inline rt::Value float_value(const zerv::api::buffers::Float32Array& a) {
  return rt::Value(a.view());
}
zerv::api::buffers::Float32Array float_handle(const rt::Value& v);

std::vector<double> numbers(const rt::Value& v);
rt::Value array_of(const std::vector<double>& list);
// Copies `list` back into the array value `target` (growing it), so a caller's array sees it.
void write_back(const rt::Value& target, const std::vector<double>& list);

}  // namespace calvane::byname
