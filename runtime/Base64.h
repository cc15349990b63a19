#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, padded with "=" to a multiple of four).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Base64Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string base64_encode(std::string_view bytes);
std::string base64_encode(std::span<const uint8_t> bytes);

// Strict decoding: the length must be a multiple of four, every character must be of the
// alphabet, and "=" may only end the text (at most two). Anything else throws Base64Error
// naming the problem and its position.
std::string base64_decode(std::string_view text);
std::vector<uint8_t> base64_decode_bytes(std::string_view text);

}  // namespace rt
