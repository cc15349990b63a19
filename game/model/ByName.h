#pragma once
// Helpers for the model's by-name tables: lists of records cross as arrays of objects (the
// objects themselves, so writes through them reach the stores), and static values are reached
// as functions that read when called without an argument and write when called with one.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Reflect.h"

namespace byname {

template <typename T>
rt::Value objects(const std::vector<std::shared_ptr<T>>& items) {
  rt::Array out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(rt::Value(item));
  return rt::Value::array(std::move(out));
}

// Elements of another kind become null entries, as a typed field stores them.
template <typename T>
std::vector<std::shared_ptr<T>> objectsFrom(const rt::Value& v) {
  std::vector<std::shared_ptr<T>> out;
  if (!v.is_array()) return out;
  for (const auto& item : *v.as_array()) out.push_back(item.object_as<T>());
  return out;
}

// A list member read and written by name as an array of its objects.
template <typename C, typename T>
std::function<rt::Value(C&)> objectsOf(std::vector<std::shared_ptr<T>> C::*member) {
  return [member](C& c) { return objects(c.*member); };
}
template <typename C, typename T>
std::function<void(C&, const rt::Value&)> storeObjects(std::vector<std::shared_ptr<T>> C::*member) {
  return [member](C& c, const rt::Value& v) { c.*member = objectsFrom<T>(v); };
}

inline rt::Value numbers(const std::vector<double>& items) {
  return rt::Value::array(rt::Array(items.begin(), items.end()));
}

inline std::vector<double> numbersFrom(const rt::Value& v) {
  std::vector<double> out;
  if (!v.is_array()) return out;
  for (const auto& item : *v.as_array()) out.push_back(item.to_number());
  return out;
}

inline rt::Value strings(const std::vector<std::string>& items) {
  rt::Array out(items.begin(), items.end());
  return rt::Value::array(std::move(out));
}

inline std::vector<std::string> stringsFrom(const rt::Value& v) {
  std::vector<std::string> out;
  if (!v.is_array()) return out;
  for (const auto& item : *v.as_array()) out.push_back(rt::Convert<std::string>::from(item));
  return out;
}

template <typename T>
rt::Function staticValue(T& ref) {
  return [&ref](const rt::Args& a) -> rt::Value {
    if (!a.empty()) ref = rt::Convert<T>::from(a[0]);
    return rt::Convert<T>::to(ref);
  };
}

template <typename T, size_t N>
rt::Function staticArray(const std::array<T, N>& ref) {
  return [&ref](const rt::Args&) { return rt::Value::array(rt::Array(ref.begin(), ref.end())); };
}

// A document reader's `LoadFromCSV(path)` reached by name: its records as an array of objects.
template <typename T>
rt::Function loadFromCsv(std::vector<std::shared_ptr<T>> (*load)(const std::string&)) {
  return [load](const rt::Args& a) {
    return objects(load(rt::Convert<std::string>::from(rt::arg(a, 0))));
  };
}

}  // namespace byname
