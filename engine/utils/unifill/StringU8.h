/*
 * StringU8 has no state: each static either copies between std::string and a byte vector or reads
 * bytes, so every position and length is a byte offset.
 */
#pragma once
// The system string seen as UTF-8: the string itself, with static helpers over its bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::utils::unifill {

using Bytes = std::vector<uint8_t>;

class StringU8 {
 public:
  static std::string fromString(std::string_view s) { return std::string(s); }
  static std::string _new(std::string_view s) { return std::string(s); }
  static std::string toString(std::string_view s) { return std::string(s); }
  // Copies the bytes as they are, with no UTF-8 check.
  static std::string ofBytes(const Bytes& b) { return std::string(b.begin(), b.end()); }
  static std::string fromBytes(const Bytes& b) { return ofBytes(b); }
  static Bytes toBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
  static int codeUnitAt(std::string_view s, int index);
  // This is a byte count, not a code-point count, narrowed from size_t to int.
  static int get_length(std::string_view s) { return static_cast<int>(s.size()); }
  static std::string substr(std::string_view s, int pos, std::optional<int> length = {});
};

}  // namespace vesk::utils::unifill
