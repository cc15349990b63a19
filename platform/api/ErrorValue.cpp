/*
 * Builds the base error value together with its what() text.
 */
#include "platform/api/ErrorValue.h"

#include <utility>

namespace zerv::api {

ErrorValue::ErrorValue(std::string type_name, std::string case_name, int32_t index,
                       std::optional<std::string> argument)
    : _type(std::move(type_name)),
      _case(std::move(case_name)),
      _index(index),
      _argument(std::move(argument)),
      _what(toString()) {
  // _what is "Type.case", plus ": text" when a text is carried, e.g. "DebugError.assertion: size
  // mismatch".
  if (_argument) _what += ": " + *_argument;
}

const std::string& ErrorValue::argument() const noexcept {
  // A shared empty string lets argument() return a reference even when no text is carried.
  static const std::string none;
  return _argument ? *_argument : none;
}

}  // namespace zerv::api
