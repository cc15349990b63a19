#pragma once
// Image decoding through stb_image, from a file or from bytes in memory. Results are the raw
// image records the native asset entry points hand up: id, width, height, bpp, bpp_source and
// `data`, a runtime byte buffer of width x height x bpp bytes. Failures give null and a
// level-1 log line naming the image and the reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Value.h"

namespace zerv::native {

class NativeImageDecoder {
 public:
  // `components` 0 keeps the file's own count; 1 to 4 converts.
  static rt::Value load_file(const std::string& id, int components);
  static rt::Value load_bytes(const std::string& id, const uint8_t* bytes, size_t length,
                              int components);
};

}  // namespace zerv::native
