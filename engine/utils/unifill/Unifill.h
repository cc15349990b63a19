#pragma once
// String operations that count in code points: positions and lengths are code-point indices.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utils/unifill/CodePointIter.h"

namespace vesk::utils::unifill {

class Unifill {
 public:
  static int uLength(std::string_view s);
  static std::string uCharAt(std::string_view s, int index);
  static int uCharCodeAt(std::string_view s, int index) { return uCodePointAt(s, index); }
  static int uCodePointAt(std::string_view s, int index);
  static int uIndexOf(std::string_view s, std::string_view value,
                      std::optional<int> startIndex = {});
  static int uLastIndexOf(std::string_view s, std::string_view value,
                          std::optional<int> startIndex = {});
  static std::vector<std::string> uSplit(std::string_view s, std::string_view delimiter);
  static std::string uSubstr(std::string_view s, int startIndex, std::optional<int> length = {});
  static std::string uSubstring(std::string_view s, int startIndex,
                                std::optional<int> endIndex = {});
  static CodePointIter uIterator(std::string_view s) { return CodePointIter(std::string(s)); }
  static int uCompare(std::string_view a, std::string_view b);
  static std::string uToString(const std::vector<int>& codes);

  // Decodes the whole string by lead bytes alone, without validation; raises
  // std::runtime_error("Invalid UTF8") when the last sequence is cut off.
  static std::vector<int> decode_all(std::string_view s);
};

}  // namespace vesk::utils::unifill
