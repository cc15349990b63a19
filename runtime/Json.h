#pragma once
// JSON in and out of rt::Value through nlohmann-json. Objects become insertion-ordered
// records; integers that fit 32 bits stay ints, every other number is a double.
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace rt {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws JsonError with the parser's message (position and cause) on malformed text.
Value json_parse(std::string_view text);

// Compact by default; `indent` > 0 pretty-prints. Doubles with an integral value print
// without a fraction (1.0 -> 1), others as "%.15g"; NaN and the infinities print as null.
// Objects and functions print as null; a record field holding null is written as null.
std::string json_stringify(const Value& value, int indent = 0);

}  // namespace rt
