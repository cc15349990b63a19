#pragma once
// Code points are plain ints; these are their operations.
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
  static int addInt(int a, int n) { return a + n; }
  static int sub(int a, int b) { return a - b; }
  static int subInt(int a, int n) { return a - n; }
};

}  // namespace vesk::utils::unifill
