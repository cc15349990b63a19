#pragma once
// Pieces of the shapes' by-name tables: the factory that passes the options record and a
// required object argument.
#include <functional>
#include <memory>
#include <string>

#include "renderer/geometry/Geometry.h"
#include "renderer/math/Error.h"
#include "renderer/math/Rectangle.h"
#include "runtime/Reflect.h"

namespace calvane::geometry::tables {

// Accessors written as lambdas, typed so that the builder takes them as by-name accessors.
template <typename C>
using Get = std::function<rt::Value(C&)>;
template <typename C>
using Put = std::function<void(C&, const rt::Value&)>;

// Argument i as a T, raising "<op> needs a <what>" when it is missing or of another class.
template <typename T>
T& need(const rt::Args& a, size_t i, const std::string& op) {
  auto p = rt::arg(a, i).object_as<T>();
  if (!p) throw Error(op + ": argument " + std::to_string(i) + " is missing or of the wrong kind");
  return *p;
}

// A table for shape T on top of the geometry's, made by name from an options record.
template <typename T>
rt::TypeBuilder<T> shape(const std::string& name, const rt::TypeInfo* base = &Geometry::info()) {
  rt::TypeBuilder<T> b(name, base);
  b.factory([](const rt::Args& a) -> rt::ObjectPtr {
    return Geometry::create<T>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
  });
  return b;
}

}  // namespace calvane::geometry::tables
