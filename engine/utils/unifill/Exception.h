#pragma once
// The two errors of the code-point layer, raised as C++ exceptions. `kind()` keeps the
// constructor index (InvalidCodePoint 0, InvalidCodeUnitSequence 1) and `value()` its argument:
// the code point, or the byte offset where the bad sequence starts.
#include <stdexcept>
#include <string>

namespace vesk::utils::unifill {

class Exception : public std::runtime_error {
 public:
  enum class Kind { InvalidCodePoint = 0, InvalidCodeUnitSequence = 1 };

  static Exception InvalidCodePoint(int code) { return Exception(Kind::InvalidCodePoint, code); }
  static Exception InvalidCodeUnitSequence(int index) {
    return Exception(Kind::InvalidCodeUnitSequence, index);
  }

  Kind kind() const { return _kind; }
  int index() const { return static_cast<int>(_kind); }
  int value() const { return _value; }

 private:
  Exception(Kind kind, int value)
      : std::runtime_error(std::string(kind == Kind::InvalidCodePoint
                                           ? "InvalidCodePoint("
                                           : "InvalidCodeUnitSequence(") +
                           std::to_string(value) + ")"),
        _kind(kind),
        _value(value) {}
  Kind _kind;
  int _value;
};

}  // namespace vesk::utils::unifill
