// The image decoder on PNG bytes, asking for every component count. Checked beyond "no crash":
// a refusal names its input; a decoded image lies within the size limits, reports the count
// it was asked for (or its own for 0) and holds exactly width x height x bpp bytes.
// fuzz-seeds: assets/*.png
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeImageDecoder.h"

using zerv::native::NativeImageDecoder;

namespace {
void require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zerv::native::NativeCore::set_log_level(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string id = "fuzz-input.png";
  // The component count follows from the bytes, so a saved input replays the same way.
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum = sum * 31 + data[i];
  const int components = static_cast<int>(sum % 5);
  zerv::io::clear_decoder_error();
  rt::Value image = NativeImageDecoder::load_bytes(id, data, size, components);
  if (image.is_null()) {
    require(zerv::io::last_decoder_error().find(id) != std::string::npos);
    return 0;
  }
  auto r = image.as_record();
  const int width = r->get("width").as_int();
  const int height = r->get("height").as_int();
  const int bpp = r->get("bpp").as_int();
  const int source = r->get("bpp_source").as_int();
  require(width > 0 && height > 0);
  require(static_cast<uint32_t>(width) <= NativeImageDecoder::MAX_SIDE &&
          static_cast<uint32_t>(height) <= NativeImageDecoder::MAX_SIDE);
  require(static_cast<uint64_t>(width) * height <= NativeImageDecoder::MAX_PIXELS);
  require(source >= 1 && source <= 4);
  require(bpp == (components == 0 ? source : components));
  auto pixels = r->get("data").object_as<zerv::api::buffers::ArrayBuffer>();
  require(pixels &&
          static_cast<int64_t>(pixels->get_length()) == static_cast<int64_t>(width) * height * bpp);
  return 0;
}
