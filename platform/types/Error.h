#pragma once
// The platform's error value: one of four cases, each carrying its message. Handlers tell the
// cases apart by index (the runtime configuration loader treats `parse` differently).
#include <stdexcept>
#include <string>

namespace zerv::types {

class Error : public std::runtime_error {
 public:
  enum Case { error = 0, init = 1, windowing = 2, parse = 3 };

  Error(Case c, const std::string& message);

  Case index() const { return _case; }
  const std::string& message() const { return _message; }
  // "error", "init", "windowing" or "parse".
  static const char* case_name(Case c);

 private:
  Case _case;
  std::string _message;
};

}  // namespace zerv::types
