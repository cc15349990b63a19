// Base64 decoding and the string-slot file format (Base64 around a map of percent-encoded
// strings): only their own errors may escape, and what decodes must encode back to itself.
// fuzz-seeds: assets/builtin/default.fnt
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/assets/IO.h"
#include "runtime/Base64.h"

using zerv::system::io::IO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  // Any bytes encode, and the encoding decodes back to them.
  std::string encoded = rt::base64_encode(std::string_view(text));
  if (encoded.size() != (size + 2) / 3 * 4) __builtin_trap();
  if (rt::base64_decode(encoded) != text) __builtin_trap();

  // Strict decoding: accepted text is exactly the encoding of what it decodes to.
  try {
    std::string decoded = rt::base64_decode(text);
    if (rt::base64_encode(std::string_view(decoded)) != text) __builtin_trap();
  } catch (const rt::Base64Error&) {
  }

  // The slot format: whatever parses writes out to text that parses to the same map.
  try {
    auto map = IO::parse_slot(text);
    if (IO::parse_slot(IO::serialize_slot(map)) != map) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
