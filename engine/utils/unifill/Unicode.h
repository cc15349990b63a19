#pragma once
// Unicode ranges and UTF-16 surrogate arithmetic (no range checks on the arithmetic).

namespace vesk::utils::unifill {

class Unicode {
 public:
  static constexpr int minCodePoint = 0;
  static constexpr int maxCodePoint = 0x10FFFF;
  static constexpr int minHighSurrogate = 0xD800;
  static constexpr int maxHighSurrogate = 0xDBFF;
  static constexpr int minLowSurrogate = 0xDC00;
  static constexpr int maxLowSurrogate = 0xDFFF;

  static int decodeSurrogate(int hi, int lo) {
    // In unsigned arithmetic, so any pair of ints gives a defined (wrapped) result.
    return static_cast<int>(((static_cast<unsigned>(hi) - 0xD7C0u) << 10) |
                            (static_cast<unsigned>(lo) & 0x3FFu));
  }
  static int encodeHighSurrogate(int c) { return (c >> 10) + 0xD7C0; }
  static int encodeLowSurrogate(int c) { return (c & 0x3FF) | 0xDC00; }
  static bool isScalar(int c) {
    return c >= minCodePoint && c <= maxCodePoint &&
           !(c >= minHighSurrogate && c <= maxLowSurrogate);
  }
  static bool isHighSurrogate(int c) { return c >= minHighSurrogate && c <= maxHighSurrogate; }
  static bool isLowSurrogate(int c) { return c >= minLowSurrogate && c <= maxLowSurrogate; }
};

}  // namespace vesk::utils::unifill
