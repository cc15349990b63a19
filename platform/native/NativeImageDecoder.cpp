#include "platform/native/NativeImageDecoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/ByteBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/IoSource.h"

namespace {
// Every block stb_image asks for passes this limit, set per decode from the image's header:
// a block beyond what that header can need (a data chunk or an inflated stream that lies
// about its size) fails as out of memory instead of being allocated.
thread_local size_t g_block_limit = 0;
void* limited_malloc(size_t size) {
  return size > g_block_limit ? nullptr : std::malloc(size);
}
void* limited_realloc(void* block, size_t size) {
  return size > g_block_limit ? nullptr : std::realloc(block, size);
}
}  // namespace

// The game ships PNG only; other formats are not compiled in, so they cannot be reached.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) limited_malloc(size)
#define STBI_REALLOC(block, size) limited_realloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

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

uint32_t u32be(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A PNG read whole and checked before it is decoded: its size from the header, and its chunks
// as they will be decoded (each complete, empty data chunks left out: they carry nothing,
// and the decoder copies from a null block for one that comes first).
struct CheckedPng {
  io::ByteBuffer bytes;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t depth = 0;
  uint8_t color_type = 0;
  uint64_t data_bytes = 0;  // compressed image data in all IDAT chunks
};

// Deflate expands at most about 1032 times: a 258-byte match costs at least two bits.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;

// False with the reason in `why` when the stream is not a PNG the decoder may be given.
bool check_png(IoSrc* src, CheckedPng& png, std::string& why) {
  int64_t size = io::iosrc_size(src);
  if (size < 0 || size > static_cast<int64_t>(NativeImageDecoder::MAX_FILE_BYTES)) {
    why = size < 0 ? "its size cannot be read" : "the file is larger than an image may be";
    return false;
  }
  io::ByteBuffer file;
  if (!file.resize(static_cast<size_t>(size)) ||
      (size > 0 && io::iosrc_read(src, file.data(), static_cast<size_t>(size), 1) != 1)) {
    why = "the file cannot be read";
    return false;
  }
  if (file.length() < sizeof PNG_SIGNATURE ||
      std::memcmp(file.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0) {
    why = "it is not a PNG image (only PNG images load)";
    return false;
  }
  bool held =
      png.bytes.reserve(file.length()) && png.bytes.append(file.data(), sizeof PNG_SIGNATURE);
  size_t at = sizeof PNG_SIGNATURE;
  bool first = true;
  while (at < file.length()) {
    const uint8_t* chunk = file.data() + at;
    if (file.length() - at < 12 || u32be(chunk) > file.length() - at - 12) {
      why = "a chunk runs past the end of the file (is it cut short?)";
      return false;
    }
    uint32_t length = u32be(chunk);
    bool header = std::memcmp(chunk + 4, "IHDR", 4) == 0;
    if (first != header || (header && length != 13)) {
      why = "it does not start with a well-formed IHDR chunk";
      return false;
    }
    if (header) {
      png.width = u32be(chunk + 8);
      png.height = u32be(chunk + 12);
      png.depth = chunk[16];
      png.color_type = chunk[17];
    }
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) png.data_bytes += length;
    first = false;
    if (length > 0 || std::memcmp(chunk + 4, "IDAT", 4) != 0)
      held = held && png.bytes.append(chunk, length + 12);
    at += length + 12;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
  }
  if (first || !held) {
    why = first ? "it holds no chunks" : "the file is larger than can be held";
    return false;
  }
  uint64_t pixels = static_cast<uint64_t>(png.width) * png.height;
  if (png.width > NativeImageDecoder::MAX_SIDE || png.height > NativeImageDecoder::MAX_SIDE ||
      pixels > NativeImageDecoder::MAX_PIXELS) {
    why = "its header claims " + std::to_string(png.width) + "x" + std::to_string(png.height) +
          " pixels, more than an image may have (" + std::to_string(NativeImageDecoder::MAX_SIDE) +
          " a side, " + std::to_string(NativeImageDecoder::MAX_PIXELS) + " in all)";
    return false;
  }
  // The pixels the header promises must be able to come out of the data there is; a header
  // that claims a large image over a few bytes of data would otherwise cost its full size.
  const int channels = png.color_type == 2   ? 3
                       : png.color_type == 4 ? 2
                       : png.color_type == 6 ? 4
                                             : 1;
  uint64_t needed = pixels * channels * png.depth / 8;
  if (needed > MAX_INFLATE_RATIO * png.data_bytes + 4096) {
    why = "its " + std::to_string(png.data_bytes) + " bytes of image data cannot hold the " +
          std::to_string(png.width) + "x" + std::to_string(png.height) +
          " pixels its header claims";
    return false;
  }
  return true;
}

rt::Value decode(const std::string& id, IoSrc* file, int components) {
  if (components < 0 || components > 4) {
    io::iosrc_close(file);
    io::decoder_fail("/ zerv / image %s : %d components cannot be requested", id.c_str(),
                     components);
    return {};
  }
  CheckedPng png;
  std::string why;
  bool ok = check_png(file, png, why);
  io::iosrc_close(file);
  if (!ok) {
    io::decoder_fail("/ zerv / image unable to be loaded by zerv: %s reason: %s", id.c_str(),
                     why.c_str());
    return {};
  }
  // The largest block a decode of this header needs: the rows at 16 bits and 4 channels with
  // their filter bytes, or twice the compressed data gathered from the chunks.
  uint64_t rows = (static_cast<uint64_t>(png.width) * 8 + 1) * png.height;
  g_block_limit = static_cast<size_t>(std::max<uint64_t>(rows, 2 * png.bytes.length()) + 65536);
  IoSrc* src = io::iosrc_from_mem(png.bytes.data(), png.bytes.length());
  if (!src) {
    io::decoder_fail("/ zerv / cannot open bytes from %s", id.c_str());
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
    // Every block the header can need was allowed, so a refused one means data that lies.
    if (reason && std::strcmp(reason, "Out of memory") == 0)
      reason = "its image data inflates beyond what its header allows";
    io::decoder_fail("/ zerv / image unable to be loaded by zerv: %s reason: %s", id.c_str(),
                     reason ? reason : "unknown");
    return {};
  }
  io::decoder_log(2, "/ zerv / image / w:%d h:%d source bpp:%d bpp:%d\n", width, height, source_bpp,
                  components);
  uint64_t bytes =
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(bpp);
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
