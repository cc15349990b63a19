/*
 * Converts between runtime values and C++ values for the AL and ALC layers. The scalar conversions
 * give 0, false or empty text for a value of the wrong type. The list conversions all go through
 * one elements template that reads generic arrays and Int32 or Float32 typed arrays.
 */
#include "platform/audio/openal/ALValues.h"

#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/Float32Array.h"
#include "platform/api/buffers/Int32Array.h"

namespace zerv::modules::openal {

namespace {
using api::buffers::ArrayBufferView;

// Each element of an array value (generic, or a typed array read as numbers).
template <typename T, typename F>
std::vector<T> elements(const rt::Value& v, F convert) {
  // A generic array's items are converted as they are. A typed view is read only when it is Int32
  // or Float32, and each element is rewrapped as a Value first. Other typed kinds give an empty
  // vector.
  std::vector<T> out;
  if (v.is_array()) {
    for (const auto& item : *v.as_array()) out.push_back(convert(item));
  } else if (auto view = v.object_as<ArrayBufferView>()) {
    if (view->type == api::buffers::TypedArrayType::Int32) {
      api::buffers::Int32Array a(view);
      for (int32_t i = 0; i < a.length(); ++i) out.push_back(convert(rt::Value(int(a[i]))));
    } else if (view->type == api::buffers::TypedArrayType::Float32) {
      api::buffers::Float32Array a(view);
      for (int32_t i = 0; i < a.length(); ++i)
        out.push_back(convert(rt::Value(static_cast<double>(a[i]))));
    }
  }
  return out;
}
}  // namespace

int ALValues::to_int(const rt::Value& v) {
  if (v.is_number()) return v.as_int();
  // Bools map to 1 or 0, so to_bool reads a native's true result the same as a nonzero number.
  if (v.is_bool()) return v.as_bool() ? 1 : 0;
  return 0;
}

double ALValues::to_number(const rt::Value& v) {
  return v.is_number() ? v.as_number() : 0.0;
}

// to_bool goes through the integer, so for example a Float32 element 0.5 truncates to 0 and gives
// false.
bool ALValues::to_bool(const rt::Value& v) {
  return to_int(v) != 0;
}

std::string ALValues::to_text(const rt::Value& v) {
  return v.is_string() ? v.as_string() : std::string();
}

std::vector<int> ALValues::to_ints(const rt::Value& v) {
  return elements<int>(v, to_int);
}

std::vector<double> ALValues::to_numbers(const rt::Value& v) {
  return elements<double>(v, to_number);
}

std::vector<bool> ALValues::to_bools(const rt::Value& v) {
  return elements<bool>(v, to_bool);
}

// The ints are copied into a new 32-bit typed array, and the returned value holds its view.
rt::Value ALValues::int_array(const std::vector<int>& values) {
  return rt::Value(api::buffers::Int32Array(values).view());
}

// Each double is stored as a 32-bit float, so precision beyond float range is lost.
rt::Value ALValues::float_array(const std::vector<double>& values) {
  return rt::Value(api::buffers::Float32Array(values).view());
}

}  // namespace zerv::modules::openal
