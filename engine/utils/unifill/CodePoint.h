#pragma once
// Code points are plain ints; these are their operations.
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::utils::unifill {

class CodePoint {
 public:
  // The code point itself when it is a Unicode scalar value; raises InvalidCodePoint otherwise.
  static int _new(int code);
  static int toInt(int a) { return a; }
  static std::string toString(int a);
  static std::string cons(int a, std::string_view s);
  static std::string snoc(std::string_view s, int a);
  // Unchecked arithmetic that wraps around at the int range instead of overflowing.
  static int addInt(int a, int n) { return wrap(uint32_t(a) + uint32_t(n)); }
  static int sub(int a, int b) { return wrap(uint32_t(a) - uint32_t(b)); }
  static int subInt(int a, int n) { return wrap(uint32_t(a) - uint32_t(n)); }

 private:
  static int wrap(uint32_t v) { return static_cast<int>(v); }
};

}  // namespace vesk::utils::unifill
