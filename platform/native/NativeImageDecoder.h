#pragma once
// Image decoding through stb_image, from a file or from bytes in memory. Results are the raw
// image records the native asset entry points hand up: id, width, height, bpp, bpp_source and
// `data`, a runtime byte buffer of width x height x bpp bytes. Failures give null and a
// level-1 log line naming the image and the reason.
//
// Only PNG decodes (the one image format the game ships). A file is checked before decoding:
// its header's size within the limits below, every chunk complete; and no block the decoder
// asks for may exceed what that header can need, so lying sizes never reach the allocator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Value.h"

namespace zerv::native {

class NativeImageDecoder {
 public:
  static constexpr uint32_t MAX_SIDE = 16384;
  static constexpr uint64_t MAX_PIXELS = uint64_t(1) << 25;
  static constexpr size_t MAX_FILE_BYTES = size_t(256) << 20;

  // `components` 0 keeps the file's own count; 1 to 4 converts.
  static rt::Value load_file(const std::string& id, int components);
  static rt::Value load_bytes(const std::string& id, const uint8_t* bytes, size_t length,
                              int components);
};

}  // namespace zerv::native
