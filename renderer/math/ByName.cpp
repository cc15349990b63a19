/*
 * Converts between runtime values and native data for the by-name tables. It reads a Float32Array
 * out of a value, and copies number lists between rt arrays and std::vector<double>.
 */
#include "renderer/math/ByName.h"

namespace calvane::byname {

zerv::api::buffers::Float32Array float_handle(const rt::Value& v) {
  auto view = v.object_as<zerv::api::buffers::ArrayBufferView>();
  // A value that is not a buffer view, or a view of another element kind, gives a
  // default-constructed handle.
  if (!view || view->type != zerv::api::buffers::Float32Array::KIND) return {};
  return zerv::api::buffers::Float32Array(view);
}

std::vector<double> numbers(const rt::Value& v) {
  std::vector<double> out;
  // A non-array gives an empty list. Each item is converted with to_number, without checking its
  // type.
  if (!v.is_array()) return out;
  out.reserve(v.as_array()->size());
  for (const rt::Value& item : *v.as_array()) out.push_back(item.to_number());
  return out;
}

rt::Value array_of(const std::vector<double>& list) {
  rt::Array items;
  items.reserve(list.size());
  for (double d : list) items.emplace_back(d);
  return rt::Value::array(std::move(items));
}

void write_back(const rt::Value& target, const std::vector<double>& list) {
  if (!target.is_array()) return;
  rt::Array& items = *target.as_array();
  // The target only grows and never shrinks. For example, a 5-item target and a 3-item list
  // replace items 0 to 2 and keep items 3 and 4.
  if (items.size() < list.size()) items.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) items[i] = rt::Value(list[i]);
}

}  // namespace calvane::byname
