#pragma once
// The typed records of decoded content the native asset module hands to the platform: images
// as pixel records, sounds as an info record with its decoded data, and portions of decoded
// sound. Every byte view covers the whole block the native side returned, padding included.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/api/buffers/Uint8Array.h"
#include "runtime/Object.h"

namespace zerv::types {

class ImageDesc : public rt::Object {
 public:
  std::string id;
  int32_t bpp = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t width_actual = 0;
  int32_t height_actual = 0;
  int32_t bpp_source = 0;
  api::buffers::Uint8Array pixels;
};
using ImageDescPtr = std::shared_ptr<ImageDesc>;

struct AudioDataDesc {
  api::buffers::Uint8Array samples;
  int32_t length = 0;
  int32_t length_pcm = 0;
  int32_t channels = 0;
  int32_t rate = 0;
  int32_t bitrate = 0;
  int32_t bits_per_sample = 0;
};

struct AudioDesc {
  std::string id;
  int32_t format = 0;
  double handle = 0;
  AudioDataDesc data;
};

struct AudioPortion {
  api::buffers::Uint8Array bytes;
  bool complete = false;
  // How many of `bytes` are decoded sound; the rest is padding.
  int32_t length = 0;
};

}  // namespace zerv::types
