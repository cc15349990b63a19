#include "runtime/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace rt {

namespace {

// zlib counts in `uInt`; larger buffers are fed and drained in pieces of at most this size.
constexpr std::size_t kPiece = std::size_t{1} << 30;
static_assert(kPiece <= UINT_MAX);
constexpr std::size_t kOutputStep = std::size_t{64} << 10;

int window_bits(ZlibFormat format) {
  return format == ZlibFormat::Gzip ? 15 + 16 : 15;
}

const char* format_name(ZlibFormat format) {
  return format == ZlibFormat::Gzip ? "gzip" : "zlib";
}

std::string describe(const z_stream& stream, int rc) {
  if (stream.msg) return stream.msg;
  return "zlib error " + std::to_string(rc);
}

// One deflate or inflate stream, ended however the work leaves.
struct Stream {
  z_stream z{};
  bool compressing;
  ZlibFormat format;

  Stream(bool compressing_, int level, ZlibFormat format_)
      : compressing(compressing_), format(format_) {
    const int rc = compressing ? deflateInit2(&z, level, Z_DEFLATED, window_bits(format), 8,
                                              Z_DEFAULT_STRATEGY)
                               : inflateInit2(&z, window_bits(format));
    if (rc != Z_OK)
      throw ZlibError(std::string(compressing ? "deflate" : "inflate") + ": cannot start (" +
                      describe(z, rc) + ")");
  }
  ~Stream() { compressing ? deflateEnd(&z) : inflateEnd(&z); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

// Runs the whole of `in` through the stream and returns how many bytes came out. The first
// `hold` of them are kept in `out`, which grows by doubling but never past `hold`; the rest are
// only counted, through a small scratch block. More than `max_size` bytes is refused.
std::size_t pump(Stream& s, std::span<const uint8_t> in, std::size_t max_size, std::size_t hold,
                 std::vector<uint8_t>& out) {
  z_stream& stream = s.z;
  const bool compressing = s.compressing;
  const ZlibFormat format = s.format;
  auto fail = [&](const std::string& problem) {
    throw ZlibError(std::string("cannot ") + (compressing ? "deflate" : "inflate") + " " +
                    format_name(format) + " data: " + problem);
  };
  std::vector<uint8_t> scratch;
  std::size_t consumed = 0;
  std::size_t produced = 0;
  out.clear();
  for (;;) {
    if (stream.avail_in == 0 && consumed < in.size()) {
      const std::size_t piece = std::min(kPiece, in.size() - consumed);
      stream.next_in = const_cast<Bytef*>(in.data() + consumed);
      stream.avail_in = static_cast<uInt>(piece);
      consumed += piece;
    }
    if (produced == out.size() && out.size() < hold) {
      const std::size_t size =
          std::min(hold, std::max(out.size() + kOutputStep, out.size() + out.size()));
      // reserve takes exactly what it is asked, where a growing resize may take twice.
      if (size > out.capacity()) out.reserve(size);
      out.resize(size);
    }
    // Past what is held, `produced` runs ahead of the output it counts.
    const bool holding = produced < out.size();
    uint8_t* dest = holding ? out.data() + produced : nullptr;
    std::size_t room = holding ? std::min(kPiece, out.size() - produced) : 0;
    if (!holding) {
      if (scratch.empty()) scratch.resize(kOutputStep);
      dest = scratch.data();
      room = scratch.size();
    }
    stream.next_out = dest;
    stream.avail_out = static_cast<uInt>(room);
    const bool last_input = consumed == in.size();
    const int flush = compressing && last_input ? Z_FINISH : Z_NO_FLUSH;
    const int rc = compressing ? deflate(&stream, flush) : inflate(&stream, flush);
    produced += room - stream.avail_out;
    if (produced > max_size) fail("output exceeds " + std::to_string(max_size) + " bytes");
    if (rc == Z_STREAM_END) {
      out.resize(std::min(produced, out.size()));
      if (stream.avail_in != 0 || consumed < in.size())
        fail("unexpected bytes after the end of the stream");
      return produced;
    }
    // Output room is always given, so a stall or unused room with all input consumed means
    // the stream ended before its end marker.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && !compressing && stream.avail_out != 0)) {
      if (stream.avail_in == 0 && last_input) fail("truncated stream");
      if (rc == Z_BUF_ERROR) fail(describe(stream, rc));
      continue;
    }
    if (rc != Z_OK) fail(describe(stream, rc));
  }
}

std::span<const uint8_t> bytes_of(std::string_view data) {
  return {reinterpret_cast<const uint8_t*>(data.data()), data.size()};
}

}  // namespace

std::vector<uint8_t> zlib_deflate(std::span<const uint8_t> data, int level, ZlibFormat format) {
  if (level < -1 || level > 9)
    throw ZlibError("deflate: compression level " + std::to_string(level) + " is not in -1..9");
  Stream stream(true, level, format);
  std::vector<uint8_t> out;
  pump(stream, data, SIZE_MAX, SIZE_MAX, out);
  return out;
}

std::vector<uint8_t> zlib_deflate(std::string_view data, int level, ZlibFormat format) {
  return zlib_deflate(bytes_of(data), level, format);
}

std::vector<uint8_t> zlib_inflate(std::span<const uint8_t> data, ZlibFormat format,
                                  std::size_t max_size) {
  // A stream that inflates past a quarter of the limit is counted to its end before it is held:
  // a bomb is refused having held only that quarter, and a large stream that fits is inflated
  // once more straight into a block of its exact size, so memory stays within the limit.
  const std::size_t hold = max_size / 4;
  std::vector<uint8_t> out;
  std::size_t size = 0;
  {
    Stream stream(false, 0, format);
    size = pump(stream, data, max_size, hold, out);
  }
  if (size == out.size()) return out;
  out = {};
  out.reserve(size);
  Stream again(false, 0, format);
  pump(again, data, size, size, out);
  return out;
}

std::vector<uint8_t> zlib_inflate(std::string_view data, ZlibFormat format, std::size_t max_size) {
  return zlib_inflate(bytes_of(data), format, max_size);
}

}  // namespace rt
