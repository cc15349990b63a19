/*
 * A stateless facade: every operation is a static that takes the string as an argument, and
 * nothing is kept between calls.
 */
#pragma once
// The code-point operations as statics on a plain string; indices are byte offsets.
#include <string>
#include <string_view>
#include <vector>

namespace vesk::utils::unifill {

class InternalEncoding {
 public:
  static std::string get_internalEncoding() { return "UTF-8"; }
  static int codeUnitAt(std::string_view s, int index);
  static int codePointAt(std::string_view s, int index);
  static std::string charAt(std::string_view s, int index);
  static int codePointCount(std::string_view s, int beginIndex, int endIndex);
  static int codePointWidthAt(std::string_view s, int index);
  static int codePointWidthBefore(std::string_view s, int index);
  // The sign picks the direction; backwardOffsetByCodePoints is the same walk with the sign
  // flipped.
  static int offsetByCodePoints(std::string_view s, int index, int codePointOffset);
  static int backwardOffsetByCodePoints(std::string_view s, int index, int codePointOffset);
  static std::string fromCodePoint(int code);
  static std::string fromCodePoints(const std::vector<int>& codes);
  static void validate(std::string_view s);
  // Returns false for a bad byte sequence instead of raising.
  static bool isValidString(std::string_view s);
};

}  // namespace vesk::utils::unifill
