#pragma once
// Deflate and inflate through the system zlib, as zlib streams (header, deflate data,
// Adler-32) or gzip members (header, deflate data, CRC-32 and size).
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace rt {

class ZlibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ZlibFormat { Zlib, Gzip };

// Inflated data larger than this is refused unless the caller allows more: a few bytes of
// crafted input must not be able to demand gigabytes.
inline constexpr std::size_t kInflateLimit = std::size_t{256} << 20;

// `level` 0 (store) to 9 (smallest), or -1 for zlib's default; any other level throws.
std::vector<uint8_t> zlib_deflate(std::span<const uint8_t> data, int level = -1,
                                  ZlibFormat format = ZlibFormat::Zlib);
std::vector<uint8_t> zlib_deflate(std::string_view data, int level = -1,
                                  ZlibFormat format = ZlibFormat::Zlib);

// Throws ZlibError (naming the cause) on a corrupt or truncated stream, on bytes after the
// end of the stream, and when the output would exceed `max_size`.
std::vector<uint8_t> zlib_inflate(std::span<const uint8_t> data,
                                  ZlibFormat format = ZlibFormat::Zlib,
                                  std::size_t max_size = kInflateLimit);
std::vector<uint8_t> zlib_inflate(std::string_view data, ZlibFormat format = ZlibFormat::Zlib,
                                  std::size_t max_size = kInflateLimit);

}  // namespace rt
