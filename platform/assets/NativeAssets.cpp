/*
 * Implements the native assets module behind the asset service. Native entry points decode images
 * and audio, and this code shapes their raw records into types::ImageDesc and types::AudioDesc.
 * Failures become types::Error, and null arguments become null-assertion errors. Image loads by
 * name, and image info from bytes, run inside a promise; decoding from bytes or pixels and all
 * audio calls return at once. Audio work is dispatched on the format (ogg, wav or pcm), taken from
 * the id's extension unless one is given; one macro defines the per-format wrappers. Before each
 * native image or audio load (not portion reads or seeks), the decoder's last error is cleared.
 */
#include "platform/assets/NativeAssets.h"

#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeAssetEntryPoints.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/types/Error.h"
#include "platform/types/EventTypes.h"

namespace zerv::core::native::assets {

using api::EntryPoint;
using api::buffers::ArrayBuffer;
using api::buffers::Uint8Array;

// Each entry point is declared with its argument count, matching the calls below. Image loads by
// name take the name and components, and image loads from bytes take name, buffer, offset, length
// and components. Audio loads take id, load flag, buffer, offset and length; portion reads take
// the raw info, start and length; seeks take the raw info and target.
EntryPoint Assets::zerv_assets_image_load_info("zerv", "zerv_assets_image_load_info", 2);
EntryPoint Assets::zerv_assets_image_info_from_bytes("zerv", "zerv_assets_image_info_from_bytes",
                                                     5);
EntryPoint Assets::zerv_assets_audio_load_info_ogg("zerv", "zerv_assets_audio_load_info_ogg", 5);
EntryPoint Assets::zerv_assets_audio_load_info_wav("zerv", "zerv_assets_audio_load_info_wav", 5);
EntryPoint Assets::zerv_assets_audio_load_info_pcm("zerv", "zerv_assets_audio_load_info_pcm", 5);
EntryPoint Assets::zerv_assets_audio_read_bytes_ogg("zerv", "zerv_assets_audio_read_bytes_ogg", 3);
EntryPoint Assets::zerv_assets_audio_read_bytes_wav("zerv", "zerv_assets_audio_read_bytes_wav", 3);
EntryPoint Assets::zerv_assets_audio_read_bytes_pcm("zerv", "zerv_assets_audio_read_bytes_pcm", 3);
EntryPoint Assets::zerv_assets_audio_seek_bytes_ogg("zerv", "zerv_assets_audio_seek_bytes_ogg", 2);
EntryPoint Assets::zerv_assets_audio_seek_bytes_wav("zerv", "zerv_assets_audio_seek_bytes_wav", 2);
EntryPoint Assets::zerv_assets_audio_seek_bytes_pcm("zerv", "zerv_assets_audio_seek_bytes_pcm", 2);
EntryPoint Assets::zerv_assets_audio_release("zerv", "zerv_assets_audio_release", 1);

namespace {

// The messages stay exactly as fixed; the decoder's own account of a failure is the level-1
// line it logged when it failed (and `io::last_decoder_error()`).
rt::Value error_value(const std::string& message) {
  return api::ExceptionValue::from(types::Error(types::Error::error, message));
}

// Gives the whole ArrayBuffer behind the view; callers pass the view's byte offset and length
// beside it.
rt::Value buffer_of(const Uint8Array& view) {
  return rt::Value(Uint8Array::toBytes(view));
}

Uint8Array view_over(const rt::Value& buffer) {
  auto b = buffer.object_as<ArrayBuffer>();
  // A value that is not an ArrayBuffer still yields a view, built from 0.0, so a missing bytes
  // field does not fail here.
  return b ? Uint8Array(b) : Uint8Array(0.0);
}

rt::Value raw_info(const types::AudioDesc& info) {
  // Native audio calls get only the handle and format of a description, not the rest of it.
  return rt::Value(rt::Record::make({{"handle", info.handle}, {"format", info.format}}));
}

types::AudioDesc audio_desc(const rt::RecordPtr& raw) {
  types::AudioDesc d;
  // A missing or non-string id becomes the empty string.
  d.id = raw->get("id").is_string() ? raw->get("id").as_string() : std::string();
  d.format = raw->get("format").as_int();
  d.handle = raw->get("handle").as_number();
  // data is read as a record without a check; audio_load_info and audio_info_from_bytes verify it
  // is one before calling this.
  auto data = raw->get("data").as_record();
  d.data.samples = view_over(data->get("bytes"));
  d.data.length = data->get("length").as_int();
  d.data.length_pcm = data->get("length_pcm").as_int();
  d.data.channels = data->get("channels").as_int();
  d.data.rate = data->get("rate").as_int();
  d.data.bitrate = data->get("bitrate").as_int();
  d.data.bits_per_sample = data->get("bits_per_sample").as_int();
  return d;
}

// The image record of a raw record, or none with `problem` set to the message that fits.
types::ImageDescPtr image_of(const rt::Value& raw, const std::string& id,
                             const std::string& when_null, const std::string& when_no_data,
                             std::string& problem) {
  // A non-record result gets the first message; a record whose data field is not an ArrayBuffer
  // gets the second.
  if (!raw.is_record()) {
    problem = when_null;
    return nullptr;
  }
  auto r = raw.as_record();
  auto data = r->get("data").object_as<ArrayBuffer>();
  if (!data) {
    problem = when_no_data;
    return nullptr;
  }
  auto image = std::make_shared<types::ImageDesc>();
  image->id = id;
  image->bpp = r->get("bpp").as_int();
  image->width = r->get("width").as_int();
  image->height = r->get("height").as_int();
  image->bpp_source = r->get("bpp_source").as_int();
  // The actual size starts out equal to the reported size.
  image->width_actual = image->width;
  image->height_actual = image->height;
  image->pixels = Uint8Array(data);
  return image;
}

// Resolves with the image record of a raw record, or rejects with the messages given.
void settle_image(const rt::Value& raw, const std::string& id, const std::string& when_null,
                  const std::string& when_no_data, const api::PromiseCallback& resolve,
                  const api::PromiseCallback& reject) {
  std::string problem;
  auto image = image_of(raw, id, when_null, when_no_data, problem);
  // Returning here keeps a rejected image from also being resolved.
  if (!image) return reject(error_value(problem));
  resolve(rt::Value(image));
}

constexpr const char* kBytesNull = "failed to load image from bytes, native code returned null.";
constexpr const char* kBytesNoData =
    "failed to load image from bytes, native code returned null data.";

}  // namespace

// Constructing the module installs the native asset entry-point registration.
Assets::Assets(zerv::system::assets::Assets* system) : system(system) {
  zerv::native::NativeEntryPoints::install(
      &zerv::native::NativeAssetEntryPoints::register_entry_points);
}

api::PromisePtr Assets::image_load_info(const std::optional<std::string>& id, int32_t components) {
  // A null id loads under the empty name.
  std::string name = id.value_or("");
  return api::Promise::create(
      [name, components](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        // Clearing happens inside the executor, just before the native call, so any error recorded
        // afterwards belongs to this load.
        io::clear_decoder_error();
        rt::Value raw = zerv_assets_image_load_info(name, components);
        // For example, a missing "a.png" rejects with "failed to load a.png : does the file
        // exist?".
        settle_image(raw, name, "failed to load " + name + " : does the file exist?",
                     "failed to load " + name + " : data was null.", resolve, reject);
      });
}

api::PromisePtr Assets::image_info_from_bytes(const std::optional<std::string>& id,
                                              const Uint8Array& bytes, int32_t components) {
  // A null id or null bytes throw at call time rather than rejecting the promise.
  api::DebugError::check_not_null(id, "_id");
  if (!bytes) throw api::DebugError::null_assertion("_bytes was null");
  std::string name = *id;
  // The view's buffer, byte offset and length are captured now, for when the executor runs.
  rt::Value buffer = buffer_of(bytes);
  int32_t offset = bytes.view()->byteOffset;
  int32_t length = bytes.byte_length();
  return api::Promise::create(
      [=](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        io::clear_decoder_error();
        rt::Value raw = zerv_assets_image_info_from_bytes(name, buffer, offset, length, components);
        settle_image(raw, name, kBytesNull, kBytesNoData, resolve, reject);
      });
}

// The synchronous counterpart of image_info_from_bytes: the same native call and messages, but a
// failure throws types::Error instead of rejecting.
types::ImageDescPtr Assets::image_decode_from_bytes(const std::string& id, const Uint8Array& bytes,
                                                    int32_t components) {
  if (!bytes) throw api::DebugError::null_assertion("_bytes was null");
  io::clear_decoder_error();
  rt::Value raw = zerv_assets_image_info_from_bytes(id, buffer_of(bytes), bytes.view()->byteOffset,
                                                    bytes.byte_length(), components);
  std::string problem;
  auto image = image_of(raw, id, kBytesNull, kBytesNoData, problem);
  if (!image) throw types::Error(types::Error::error, problem);
  return image;
}

types::ImageDescPtr Assets::image_info_from_pixels(const std::optional<std::string>& id,
                                                   int32_t width, int32_t height,
                                                   const Uint8Array& pixels) {
  api::DebugError::check_not_null(id, "_id");
  if (!pixels) throw api::DebugError::null_assertion("_pixels was null");
  auto image = std::make_shared<types::ImageDesc>();
  image->id = *id;
  // The image is marked 4 bytes per pixel for both image and source, with the actual size equal to
  // the given size; no native call is made.
  image->bpp = image->bpp_source = 4;
  image->width = image->width_actual = width;
  image->height = image->height_actual = height;
  image->pixels = pixels;
  return image;
}

int32_t Assets::format_of(const std::string& id) {
  // Only the last path segment's extension counts, and the match is case-sensitive.
  // "music.v2/theme" has no extension and gives unknown, and so does "sfx/hit.WAV".
  size_t sep = id.find_last_of('/');
  std::string last = sep == std::string::npos ? id : id.substr(sep + 1);
  size_t dot = last.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : last.substr(dot + 1);
  if (ext == "ogg") return types::AudioFormatType::ogg;
  if (ext == "wav") return types::AudioFormatType::wav;
  if (ext == "pcm") return types::AudioFormatType::pcm;
  return types::AudioFormatType::unknown;
}

types::AudioDesc Assets::audio_load_info(const std::string& id, bool load,
                                         std::optional<int32_t> format) {
  // format_of is evaluated even when a format is given, but its result is used only when none is.
  int32_t f = format.value_or(format_of(id));
  io::clear_decoder_error();
  // An unknown format yields a null value, which then fails with the "does the file exist?"
  // message.
  rt::Value raw = f == types::AudioFormatType::ogg   ? audio_load_ogg(id, load)
                  : f == types::AudioFormatType::wav ? audio_load_wav(id, load)
                  : f == types::AudioFormatType::pcm ? audio_load_pcm(id, load)
                                                     : rt::Value();
  if (!raw.is_record())
    throw types::Error(types::Error::error, "failed to load " + id + " : does the file exist?");
  // A record whose data field is not a record fails here with the data-was-null message, before
  // audio_desc reads it.
  if (!raw.as_record()->get("data").is_record())
    throw types::Error(types::Error::error, "failed to load " + id + " : data was null.");
  return audio_desc(raw.as_record());
}

types::AudioDesc Assets::audio_info_from_bytes(const Uint8Array& bytes, int32_t format,
                                               bool load) {
  if (!bytes) throw api::DebugError::null_assertion("_bytes was null");
  // Bytes have no file name, so the id is "audio_info_from_bytes/" followed by the format number;
  // it appears in the error messages.
  std::string id = "audio_info_from_bytes/" + std::to_string(format);
  io::clear_decoder_error();
  rt::Value raw = format == types::AudioFormatType::ogg ? audio_load_ogg_from_bytes(id, bytes, load)
                  : format == types::AudioFormatType::wav
                      ? audio_load_wav_from_bytes(id, bytes, load)
                  : format == types::AudioFormatType::pcm
                      ? audio_load_pcm_from_bytes(id, bytes, load)
                      : rt::Value();
  if (!raw.is_record())
    throw types::Error(types::Error::error, "failed to process bytes for " + id);
  if (!raw.as_record()->get("data").is_record())
    throw types::Error(types::Error::error,
                       "failed to process bytes for " + id + ", data was null.");
  return audio_desc(raw.as_record());
}

bool Assets::audio_seek_source(const types::AudioDesc& info, int32_t to) {
  // An unknown format reports false without any native call.
  switch (info.format) {
    case types::AudioFormatType::ogg:
      return audio_seek_source_ogg(info, to);
    case types::AudioFormatType::wav:
      return audio_seek_source_wav(info, to);
    case types::AudioFormatType::pcm:
      return audio_seek_source_pcm(info, to);
    default:
      return false;
  }
}

std::optional<types::AudioPortion> Assets::audio_load_portion(const types::AudioDesc& info,
                                                              int32_t start, int32_t length) {
  rt::Value raw;
  switch (info.format) {
    case types::AudioFormatType::ogg:
      raw = audio_load_portion_ogg(info, start, length);
      break;
    case types::AudioFormatType::wav:
      raw = audio_load_portion_wav(info, start, length);
      break;
    case types::AudioFormatType::pcm:
      raw = audio_load_portion_pcm(info, start, length);
      break;
    default:
      return std::nullopt;
  }
  // Unknown formats and non-record native results both give nullopt.
  if (!raw.is_record()) return std::nullopt;
  auto r = raw.as_record();
  Uint8Array bytes = view_over(r->get("bytes"));
  rt::Value decoded = r->get("length");
  // When the record has no numeric length, the decoded length is the byte length of the returned
  // view.
  return types::AudioPortion{bytes, r->get("complete").to_flag(),
                             decoded.is_number() ? decoded.as_int() : bytes.byte_length()};
}

bool Assets::audio_release_source(const types::AudioDesc& info) {
  // The native result is read as a flag for success.
  return zerv_assets_audio_release(raw_info(info)).to_flag();
}

// For one format F, defines four native wrappers: load by id (null buffer, offset and length 0),
// load from a view's bytes, read a portion, and seek. Each forwards to that format's entry points,
// and the three uses below cover ogg, wav and pcm.
#define ZERV_AUDIO_FORMAT(F)                                                                      \
  rt::Value Assets::audio_load_##F(const std::string& id, bool load) {                            \
    return zerv_assets_audio_load_info_##F(id, load, rt::Value(), 0, 0);                          \
  }                                                                                               \
  rt::Value Assets::audio_load_##F##_from_bytes(const std::string& id, const Uint8Array& bytes,  \
                                                bool load) {                                      \
    return zerv_assets_audio_load_info_##F(id, load, buffer_of(bytes), bytes.view()->byteOffset,  \
                                           bytes.byte_length());                                  \
  }                                                                                               \
  rt::Value Assets::audio_load_portion_##F(const types::AudioDesc& info, int32_t start,           \
                                           int32_t length) {                                      \
    return zerv_assets_audio_read_bytes_##F(raw_info(info), start, length);                       \
  }                                                                                               \
  bool Assets::audio_seek_source_##F(const types::AudioDesc& info, int32_t to) {                  \
    return zerv_assets_audio_seek_bytes_##F(raw_info(info), to).to_flag();                        \
  }
ZERV_AUDIO_FORMAT(ogg)
ZERV_AUDIO_FORMAT(wav)
ZERV_AUDIO_FORMAT(pcm)
#undef ZERV_AUDIO_FORMAT

}  // namespace zerv::core::native::assets
