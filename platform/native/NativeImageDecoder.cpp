#include "platform/native/NativeImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <memory>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/ByteBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/IoSource.h"

namespace zerv::native {

namespace {

using io::IoSrc;

int cb_read(void* user, char* dest, int size) {
  auto* src = static_cast<IoSrc*>(user);
  if (size <= 0) return 0;
  int64_t before = io::iosrc_tell(src);
  int64_t got = io::iosrc_read(src, dest, 1, static_cast<size_t>(size));
  int64_t after = io::iosrc_tell(src);
  io::decoder_log(5, "/ zerv / stbi read  %d / %d", size, static_cast<int>(after - before));
  // A failed read moves nothing; the position never goes backwards.
  if (got <= 0 || after < before) return 0;
  return static_cast<int>(after - before);
}

void cb_skip(void* user, int n) {
  auto* src = static_cast<IoSrc*>(user);
  io::decoder_log(5, "/ zerv / stbi skip %d ", n);
  int64_t pos = io::iosrc_tell(src);
  int64_t target = pos + n;
  if (target < 0) target = 0;
  io::iosrc_seek(src, target, 0);
}

int cb_eof(void* user) {
  auto* src = static_cast<IoSrc*>(user);
  int64_t pos = io::iosrc_tell(src);
  int64_t size = io::iosrc_size(src);
  io::decoder_log(5, "/ zerv / stbi eof? %d / %d / %d", static_cast<int>(pos),
                  static_cast<int>(size), size < pos ? 1 : 0);
  return pos < 0 || size < 0 || pos >= size;
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

rt::Value decode(const std::string& id, IoSrc* src, int components) {
  if (components < 0 || components > 4) {
    io::iosrc_close(src);
    io::decoder_fail("/ zerv / image %s : %d components cannot be requested", id.c_str(),
                     components);
    return {};
  }
  stbi_io_callbacks callbacks{cb_read, cb_skip, cb_eof};
  int width = 0, height = 0, source_bpp = 0;
  std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_callbacks(&callbacks, src, &width, &height, &source_bpp, components));
  io::iosrc_close(src);
  int bpp = components == 0 ? source_bpp : components;
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    io::decoder_fail("/ zerv / image unable to be loaded by zerv: %s reason: %s", id.c_str(),
                     reason ? reason : "unknown");
    return {};
  }
  io::decoder_log(2, "/ zerv / image / w:%d h:%d source bpp:%d bpp:%d\n", width, height, source_bpp,
                  components);
  // The pixel count must fit a runtime buffer; check before multiplying further.
  uint64_t bytes =
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(bpp);
  if (width <= 0 || height <= 0 || bytes > io::ByteBuffer::max_size) {
    io::decoder_fail("/ zerv / image %s : %dx%d pixels are too large to hold", id.c_str(), width,
                     height);
    return {};
  }
  auto data = api::buffers::ArrayBuffer::from(
      std::span<const uint8_t>(pixels.get(), static_cast<size_t>(bytes)));
  return rt::Value(rt::Record::make({{"id", id},
                                     {"width", width},
                                     {"height", height},
                                     {"bpp", bpp},
                                     {"bpp_source", source_bpp},
                                     {"data", data}}));
}

}  // namespace

rt::Value NativeImageDecoder::load_file(const std::string& id, int components) {
  IoSrc* src = io::iosrc_from_file(id, "rb");
  if (!src) {
    io::decoder_fail("/ zerv / cannot open image file from %s", id.c_str());
    return {};
  }
  return decode(id, src, components);
}

rt::Value NativeImageDecoder::load_bytes(const std::string& id, const uint8_t* bytes, size_t length,
                                         int components) {
  IoSrc* src = io::iosrc_from_mem(bytes, length);
  if (!src) {
    io::decoder_fail("/ zerv / cannot open bytes from %s", id.c_str());
    return {};
  }
  return decode(id, src, components);
}

}  // namespace zerv::native
