#pragma once
// The platform's assertion errors. Services raise null_assertion with an argument's name
// followed by " was null" when a required value is missing, and go no further.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/api/ErrorValue.h"
#include "runtime/Value.h"

namespace zerv::api {

class DebugError : public ErrorValue {
 public:
  struct Case {
    static constexpr int32_t assertion = 0;
    static constexpr int32_t null_assertion = 1;
  };

  static DebugError assertion(std::string text);
  static DebugError null_assertion(std::string text);

  // Raises null_assertion("<name> was null") when `value` is null: a null pointer (raw or
  // smart), an empty optional or a null rt::Value.
  template <class T>
  static void check_not_null(const T& value, std::string_view name) {
    if (is_null(value)) throw null_assertion(std::string(name) + " was null");
  }

 private:
  DebugError(std::string case_name, int32_t index, std::string text);

  template <class T>
  static bool is_null(const T& value) {
    if constexpr (std::is_same_v<T, rt::Value>)
      return value.is_null();
    else if constexpr (requires { value.has_value(); })
      return !value.has_value();
    else
      return value == nullptr;
  }
};

}  // namespace zerv::api
