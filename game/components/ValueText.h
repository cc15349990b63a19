#pragma once
// The text form of any value a caller hands a component by name: strings as they are, numbers
// in their shortest form ("12", "0.5"), flags as "true"/"false", anything else as JSON.
#include <string>

#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Value.h"

namespace components {

inline std::string textOf(const rt::Value& v) {
  if (v.is_string()) return v.as_string();
  if (v.is_number()) return rt::number_to_string(v.as_number());
  if (v.is_bool()) return v.as_bool() ? "true" : "false";
  return rt::json_stringify(v);
}

}  // namespace components
