// Inflating hostile zlib and gzip streams under a small output bound; what inflates deflates
// and inflates back to the same bytes.
// fuzz-seeds: assets/builtin/default.png
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Zlib.h"

namespace {

constexpr std::size_t kBound = 1 << 20;

void check(std::span<const uint8_t> bytes, rt::ZlibFormat format) {
  try {
    std::vector<uint8_t> out = rt::zlib_inflate(bytes, format, kBound);
    if (out.size() > kBound) __builtin_trap();
    std::vector<uint8_t> again = rt::zlib_deflate(std::span<const uint8_t>(out), 6, format);
    if (rt::zlib_inflate(std::span<const uint8_t>(again), format, kBound) != out) __builtin_trap();
  } catch (const rt::ZlibError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  check(bytes, rt::ZlibFormat::Zlib);
  check(bytes, rt::ZlibFormat::Gzip);
  // Raw bytes always deflate, at every level, and come back whole.
  if (size > 0) {
    int level = data[0] % 11 - 1;
    auto packed = rt::zlib_deflate(bytes, level, rt::ZlibFormat::Zlib);
    auto back = rt::zlib_inflate(std::span<const uint8_t>(packed));
    if (!std::equal(back.begin(), back.end(), bytes.begin(), bytes.end())) __builtin_trap();
  }
  return 0;
}
