#pragma once
// JSON in and out of rt::Value through nlohmann-json. Objects become insertion-ordered
// records; integers that fit 32 bits stay ints, every other number is a double.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace rt {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Arrays and objects nested deeper than this are refused, reading and writing alike: the
// conversion recurses, and a few kilobytes of brackets must not exhaust the stack.
inline constexpr int kJsonMaxDepth = 512;

// Throws JsonError with the parser's message (position and cause) on malformed text, and on
// nesting deeper than kJsonMaxDepth.
Value json_parse(std::string_view text);

// Compact by default; `indent` > 0 pretty-prints. Doubles with an integral value print
// without a fraction (1.0 -> 1); every other double prints in the shortest form that reads
// back to the same double (0.1 + 0.2 -> 0.30000000000000004), and -0.0 as -0.0. NaN and the
// infinities print as null. Bytes of a string that are not valid UTF-8 are written as U+FFFD.
// Objects and functions print as null; a record field holding null is written as null.
// Throws JsonError when the value nests deeper than kJsonMaxDepth (a record that holds
// itself does).
std::string json_stringify(const Value& value, int indent = 0);

// The text a log or a printed value shows for a plain value: null, true/false, the number,
// the string itself, arrays and records as compact JSON. Nothing for objects and functions,
// whose text is the caller's to choose.
std::optional<std::string> plain_text(const Value& value);

}  // namespace rt
