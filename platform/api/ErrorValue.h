#pragma once
// The shape shared by the platform's error values (TAError, DebugError, LogError,
// PromiseError): a type with numbered cases, each case carrying at most one text. They are
// thrown by value. toString() is the value's exact text form, "Type.case"; what() adds the
// carried text so that an error nobody catches still names its problem.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace zerv::api {

class ErrorValue : public std::exception {
 public:
  ErrorValue(std::string type_name, std::string case_name, int32_t index,
             std::optional<std::string> argument = std::nullopt);

  int32_t index() const noexcept { return _index; }
  const std::string& type_name() const noexcept { return _type; }
  const std::string& case_name() const noexcept { return _case; }
  bool has_argument() const noexcept { return _argument.has_value(); }
  // The carried text; empty when the case carries none.
  const std::string& argument() const noexcept;

  std::string toString() const { return _type + "." + _case; }
  const char* what() const noexcept override { return _what.c_str(); }

 private:
  std::string _type;
  std::string _case;
  int32_t _index;
  std::optional<std::string> _argument;
  std::string _what;
};

}  // namespace zerv::api
