#pragma once
// The engine's error values for its assertions and its log. Each carries one text; as text an
// error reads as its case's name followed by the text in parentheses, e.g. "assertion(x > 0)".
#include <stdexcept>
#include <string>

namespace vesk {

class DebugError : public std::runtime_error {
 public:
  enum Case { assertion = 0, null_assertion = 1 };
  DebugError(Case c, const std::string& text);
  Case index() const { return _case; }
  const std::string& text() const { return _text; }

 private:
  Case _case;
  std::string _text;
};

class LogError : public std::runtime_error {
 public:
  enum Case { RequireString = 0 };
  LogError(Case c, const std::string& text);
  Case index() const { return _case; }
  const std::string& text() const { return _text; }

 private:
  Case _case;
  std::string _text;
};

}  // namespace vesk
