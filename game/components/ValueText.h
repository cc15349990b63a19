#pragma once
// The text form of any value a caller hands a component by name: strings as they are, numbers
// in their shortest form ("12", "0.5"), flags as "true"/"false", anything else as JSON.
#include <string>

#include "runtime/Json.h"
#include "runtime/Value.h"

namespace components {

inline std::string textOf(const rt::Value& v) {
  return rt::plain_text(v).value_or(rt::json_stringify(v));
}

}  // namespace components
