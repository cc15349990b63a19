#pragma once
// MD5 message digest (RFC 1321). Used for identifiers and checks, never for security.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// The digest as 32 lower-case hexadecimal characters.
std::string md5_hex(std::string_view bytes);
std::string md5_hex(std::span<const uint8_t> bytes);

}  // namespace rt
