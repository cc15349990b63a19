#pragma once
// The native asset module: turns the raw records of the zerv_assets_* entry points into typed
// records. Images come as promises that decode when the promise queue runs them; sounds are
// opened, read in portions and repositioned synchronously.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/EntryPoint.h"
#include "platform/api/Promise.h"
#include "platform/assets/AssetRecords.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::assets {
class Assets;
}

namespace zerv::core::native::assets {

class Assets : public rt::Object {
 public:
  explicit Assets(zerv::system::assets::Assets* system);
  zerv::system::assets::Assets* system;

  // Promise of an ImageDesc; rejected with types::Error when the file cannot be decoded.
  virtual api::PromisePtr image_load_info(const std::optional<std::string>& id,
                                          int32_t components = 4);
  virtual api::PromisePtr image_info_from_bytes(const std::optional<std::string>& id,
                                                const api::buffers::Uint8Array& bytes,
                                                int32_t components = 4);
  // The same decoding done now, for a picture needed within the frame: throws types::Error
  // with the messages the promise would be rejected with.
  virtual types::ImageDescPtr image_decode_from_bytes(const std::string& id,
                                                      const api::buffers::Uint8Array& bytes,
                                                      int32_t components = 4);
  virtual types::ImageDescPtr image_info_from_pixels(const std::optional<std::string>& id,
                                                     int32_t width, int32_t height,
                                                     const api::buffers::Uint8Array& pixels);
  // Throws types::Error when the sound cannot be opened. Without a format the id's extension
  // chooses it ("ogg", "wav", "pcm", case-sensitive).
  virtual types::AudioDesc audio_load_info(const std::string& id, bool load = true,
                                           std::optional<int32_t> format = std::nullopt);
  // All PCM decoded when `load`, else the source only opened for portion reads (it keeps its
  // own copy of the bytes).
  virtual types::AudioDesc audio_info_from_bytes(const api::buffers::Uint8Array& bytes,
                                                 int32_t format, bool load = true);
  virtual bool audio_seek_source(const types::AudioDesc& info, int32_t to);
  virtual std::optional<types::AudioPortion> audio_load_portion(const types::AudioDesc& info,
                                                                int32_t start, int32_t length);
  // Closes the decoder source of a sound that is no longer used.
  virtual bool audio_release_source(const types::AudioDesc& info);

  virtual rt::Value audio_load_ogg(const std::string& id, bool load = true);
  virtual rt::Value audio_load_ogg_from_bytes(const std::string& id,
                                              const api::buffers::Uint8Array& bytes,
                                              bool load = true);
  virtual rt::Value audio_load_portion_ogg(const types::AudioDesc& info, int32_t start,
                                           int32_t length);
  virtual bool audio_seek_source_ogg(const types::AudioDesc& info, int32_t to);
  virtual rt::Value audio_load_wav(const std::string& id, bool load = true);
  virtual rt::Value audio_load_wav_from_bytes(const std::string& id,
                                              const api::buffers::Uint8Array& bytes,
                                              bool load = true);
  virtual rt::Value audio_load_portion_wav(const types::AudioDesc& info, int32_t start,
                                           int32_t length);
  virtual bool audio_seek_source_wav(const types::AudioDesc& info, int32_t to);
  virtual rt::Value audio_load_pcm(const std::string& id, bool load = true);
  virtual rt::Value audio_load_pcm_from_bytes(const std::string& id,
                                              const api::buffers::Uint8Array& bytes,
                                              bool load = true);
  virtual rt::Value audio_load_portion_pcm(const types::AudioDesc& info, int32_t start,
                                           int32_t length);
  virtual bool audio_seek_source_pcm(const types::AudioDesc& info, int32_t to);

  virtual void init() {}
  virtual void update() {}
  virtual void destroy() {}
  virtual void on_event(const rt::RecordPtr&) {}

  // The format number of an id's extension; 0 when it has none of the three.
  static int32_t format_of(const std::string& id);

  static api::EntryPoint zerv_assets_image_load_info;
  static api::EntryPoint zerv_assets_image_info_from_bytes;
  static api::EntryPoint zerv_assets_audio_load_info_ogg;
  static api::EntryPoint zerv_assets_audio_load_info_wav;
  static api::EntryPoint zerv_assets_audio_load_info_pcm;
  static api::EntryPoint zerv_assets_audio_read_bytes_ogg;
  static api::EntryPoint zerv_assets_audio_read_bytes_wav;
  static api::EntryPoint zerv_assets_audio_read_bytes_pcm;
  static api::EntryPoint zerv_assets_audio_seek_bytes_ogg;
  static api::EntryPoint zerv_assets_audio_seek_bytes_wav;
  static api::EntryPoint zerv_assets_audio_seek_bytes_pcm;
  static api::EntryPoint zerv_assets_audio_release;
};

}  // namespace zerv::core::native::assets
