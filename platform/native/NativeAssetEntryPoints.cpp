/*
 * Registers the asset entry points with NativeEntryPoints and turns runtime arguments into plain
 * values for the image and audio decoders. Arguments are read loosely: an id that is not text
 * becomes empty text, and a number that is missing, not finite or outside the 32-bit range takes a
 * fallback. Byte arguments go through window_of, which logs a decoder failure when the window
 * falls outside the bytes, and the entry point then returns an empty value. Each audio format gets
 * its own three entry points, and each lambda captures its format code.
 */
#include "platform/native/NativeAssetEntryPoints.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeAudioDecoder.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/native/NativeImageDecoder.h"
#include "runtime/Reflect.h"

namespace zerv::native {

namespace {

std::string text_of(const rt::Value& v) {
  return v.is_string() ? v.as_string() : std::string();
}

// Truncates toward zero, so 2.9 gives 2 and -0.5 gives 0; NaN, infinities and values past the
// int32 range give the fallback.
int32_t int_of(const rt::Value& v, int32_t fallback = 0) {
  if (!v.is_number()) return fallback;
  double d = v.as_number();
  if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) return fallback;
  return static_cast<int32_t>(d);
}

// The [offset, offset + length) window of a byte buffer or text; false when the window does
// not lie inside it.
bool window_of(const std::string& id, const rt::Value& bytes, const rt::Value& offset,
               const rt::Value& length, const uint8_t*& data, size_t& size) {
  const uint8_t* base = nullptr;
  int64_t total = 0;
  if (auto buffer = bytes.object_as<api::buffers::ArrayBuffer>()) {
    base = buffer->data();
    total = buffer->get_length();
  } else if (bytes.is_string()) {
    base = reinterpret_cast<const uint8_t*>(bytes.as_string().data());
    total = static_cast<int64_t>(bytes.as_string().size());
  } else {
    io::decoder_fail("/ zerv / invalid source for %s", id.c_str());
    return false;
  }
  // A -1 fallback makes a missing or non-numeric offset or length fail the check below. Both
  // values are int32, so their sum cannot overflow int64. For example, offset 4 and length 10 over
  // 12 bytes gives 14 > 12, which is refused.
  int64_t from = int_of(offset, -1);
  int64_t count = int_of(length, -1);
  if (from < 0 || count < 0 || from + count > total) {
    io::decoder_fail("/ zerv / %s : bytes %lld..%lld lie outside the %lld bytes given", id.c_str(),
                     static_cast<long long>(from), static_cast<long long>(from + count),
                     static_cast<long long>(total));
    return false;
  }
  data = base + from;
  size = static_cast<size_t>(count);
  return true;
}

void add_audio_format(const char* name, int format) {
  // Each name gets "_ogg", "_wav" or "_pcm" appended, giving for example
  // zerv_assets_audio_load_info_ogg.
  const std::string suffix = std::string("_") + name;
  NativeEntryPoints::add(
      "zerv_assets_audio_load_info" + suffix, 5, [format](const rt::Args& a) -> rt::Value {
        std::string id = text_of(rt::arg(a, 0));
        bool load = rt::arg(a, 1).to_flag();
        const rt::Value& bytes = rt::arg(a, 2);
        // A null byte argument loads from the file named by the id instead of from memory.
        if (bytes.is_null())
          return NativeAudioDecoder::load_info(format, id, load, nullptr, 0, false);
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (!window_of(id, bytes, rt::arg(a, 3), rt::arg(a, 4), data, size)) return {};
        return NativeAudioDecoder::load_info(format, id, load, data, size, true);
      });
  NativeEntryPoints::add("zerv_assets_audio_read_bytes" + suffix, 3, [format](const rt::Args& a) {
    // A missing start or length becomes -1. read_bytes then reads from the current position for
    // start -1 and returns an empty value for a negative length.
    return NativeAudioDecoder::read_bytes(format, rt::arg(a, 0), int_of(rt::arg(a, 1), -1),
                                          int_of(rt::arg(a, 2), -1));
  });
  NativeEntryPoints::add("zerv_assets_audio_seek_bytes" + suffix, 2, [format](const rt::Args& a) {
    // A missing target seeks to 0.
    return rt::Value(
        NativeAudioDecoder::seek_bytes(format, rt::arg(a, 0), int_of(rt::arg(a, 1), 0)));
  });
}

}  // namespace

void NativeAssetEntryPoints::register_entry_points() {
  NativeEntryPoints::add("zerv_assets_image_load_info", 2, [](const rt::Args& a) {
    // The second argument falls back to 4 when it is absent or not a number.
    return NativeImageDecoder::load_file(text_of(rt::arg(a, 0)), int_of(rt::arg(a, 1), 4));
  });
  NativeEntryPoints::add("zerv_assets_image_info_from_bytes", 5, [](const rt::Args& a) {
    std::string id = text_of(rt::arg(a, 0));
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!window_of(id, rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3), data, size)) return rt::Value();
    return NativeImageDecoder::load_bytes(id, data, size, int_of(rt::arg(a, 4), 4));
  });
  add_audio_format("ogg", NativeAudioDecoder::OGG);
  add_audio_format("wav", NativeAudioDecoder::WAV);
  add_audio_format("pcm", NativeAudioDecoder::PCM);
  NativeEntryPoints::add("zerv_assets_audio_release", 1, [](const rt::Args& a) {
    return rt::Value(NativeAudioDecoder::release(rt::arg(a, 0)));
  });
}

}  // namespace zerv::native
