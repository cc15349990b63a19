#pragma once
// The UTF-8 rules. Widths, counts and offsets look at lead bytes only and never raise; only
// decoding checks a sequence. Positions outside a string read as code unit 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/utils/unifill/Exception.h"

namespace vesk::utils::unifill {

class Utf8Impl {
 public:
  // Width 1 to 4 of the code point whose first code unit is c.
  static int code_point_width(int c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    return 1;
  }

  // Strict decoding of the code point at index; any failure raises
  // InvalidCodeUnitSequence(index) with the start offset.
  template <typename At>
  static int decode_code_point(int length, At&& codeUnitAt, int index) {
    auto fail = [index]() { return Exception::InvalidCodeUnitSequence(index); };
    auto cont = [](int c) { return c >= 0x80 && c <= 0xBF; };
    if (index < 0 || index >= length) throw fail();
    const int c0 = codeUnitAt(index);
    if (c0 < 0x80) return c0;
    if (c0 <= 0xBF) throw fail();
    if (index + 1 >= length) throw fail();
    const int c1 = codeUnitAt(index + 1);
    if (c0 <= 0xDF) {
      if (c0 == 0xC0 || c0 == 0xC1 || !cont(c1)) throw fail();
      return ((c0 & 0x1F) << 6) | (c1 & 0x3F);
    }
    if (index + 2 >= length) throw fail();
    const int c2 = codeUnitAt(index + 2);
    if (c0 <= 0xEF) {
      if (!cont(c1) || !cont(c2) || (c0 == 0xE0 && c1 < 0xA0) || (c0 == 0xED && c1 > 0x9F))
        throw fail();
      return ((c0 & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
    }
    if (index + 3 >= length) throw fail();
    const int c3 = codeUnitAt(index + 3);
    if (c0 > 0xF4 || !cont(c1) || !cont(c2) || !cont(c3) || (c0 == 0xF0 && c1 < 0x90) ||
        (c0 == 0xF4 && c1 > 0x8F))
      throw fail();
    return ((c0 & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((c2 & 0x3F) << 6) | (c3 & 0x3F);
  }

  // Emits the bytes of code, most significant first. A value that is no Unicode scalar value
  // (negative, a surrogate, above 0x10FFFF) raises InvalidCodePoint and emits nothing, so
  // encoding never makes text that decoding refuses.
  template <typename Add>
  static void encode_code_point(Add&& addUnit, int code) {
    if (code < 0 || (code >= 0xD800 && code <= 0xDFFF)) throw Exception::InvalidCodePoint(code);
    if (code <= 0x7F) {
      addUnit(code);
    } else if (code <= 0x7FF) {
      addUnit(0xC0 + (code >> 6));
      addUnit(0x80 + (code & 0x3F));
    } else if (code <= 0xFFFF) {
      addUnit(0xE0 + (code >> 12));
      addUnit(0x80 + ((code >> 6) & 0x3F));
      addUnit(0x80 + (code & 0x3F));
    } else if (code <= 0x10FFFF) {
      addUnit(0xF0 + (code >> 18));
      addUnit(0x80 + ((code >> 12) & 0x3F));
      addUnit(0x80 + ((code >> 6) & 0x3F));
      addUnit(0x80 + (code & 0x3F));
    } else {
      throw Exception::InvalidCodePoint(code);
    }
  }

  // Width of the code point that ends just before index.
  template <typename At>
  static int find_prev_code_point(At&& codeUnitAt, int index) {
    // Everything before the string reads as 0; this also keeps index - 4 in range.
    if (index <= 0) return 1;
    const int u1 = codeUnitAt(index - 1);
    if (u1 < 0x80 || u1 > 0xBF) return 1;
    if ((codeUnitAt(index - 2) & 0xE0) == 0xC0) return 2;
    if ((codeUnitAt(index - 3) & 0xF0) == 0xE0) return 3;
    if ((codeUnitAt(index - 4) & 0xF8) == 0xF0) return 4;
    return 1;
  }

  // The same rules over a byte string.
  static int unit_at(std::string_view s, int index);
  static int width_at(std::string_view s, int index) { return code_point_width(unit_at(s, index)); }
  static int decode(std::string_view s, int index);
  static int width_before(std::string_view s, int index);
  static void encode_into(std::string& out, int code);
  static std::string encode(int code);
  // Positions outside the string count one each; those runs are counted without walking
  // them, so any pair of ints answers at once. A count beyond the int range reads INT_MAX.
  static int count(std::string_view s, int begin, int end);
  // Counts are 64-bit so that stepping by -INT_MIN code points is defined.
  static int forward(std::string_view s, int index, int64_t count);
  static int backward(std::string_view s, int index, int64_t count);
  // -value without overflow, as a step count.
  static int64_t negate(int value) { return -static_cast<int64_t>(value); }
  static void validate(std::string_view s);
  // The system's byte substring: negative pos counts from the end, the span is cut at the end.
  static std::string substr(std::string_view s, int pos, std::optional<int> length = {});
};

}  // namespace vesk::utils::unifill
