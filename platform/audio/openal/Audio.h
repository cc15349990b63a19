#pragma once
// The OpenAL audio module: owns the output device and its context and makes the sounds, whole
// or streamed, from audio assets or encoded bytes. Decoding belongs to the native asset module,
// reached through the two loader hooks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/NativeAudio.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::modules::openal {

namespace sound {
class Sound;
}

class Audio : public zerv::core::native::audio::Audio {
 public:
  // The audio info of the file at `path`: all PCM decoded when `load`, else the source only
  // opened for portion reads. Throws (naming the file) when it cannot be loaded.
  using LoadInfo = std::function<rt::Value(zerv::Zerv* app, const std::string& path, bool load,
                                           std::optional<int> format)>;
  // The audio info of a whole encoded file held in memory; throws when it cannot be decoded.
  using InfoFromBytes = std::function<rt::Value(
      zerv::Zerv* app, const api::buffers::Uint8Array& bytes, std::optional<int> format)>;
  static LoadInfo load_info;
  static InfoFromBytes info_from_bytes;
  // The info of a stream over encoded bytes: the source opened for portion reads over its own
  // copy of them, nothing decoded yet; throws when they cannot be opened.
  static InfoFromBytes stream_from_bytes;
  // Points the loaders at the platform's native asset module (start-up does this).
  static void install_asset_loaders();

  // The handles; null before init and when the device or context could not be made.
  rt::Value device;
  rt::Value context;

  explicit Audio(zerv::system::audio::Audio* system);
  ~Audio() override;

  void init() override;
  void destroy() override;
  void suspend() override;
  void resume() override;
  // A promise of the sound, loaded before the promise is returned. A file that cannot be
  // loaded gives a rejected promise whose reason is the loader's message.
  api::PromisePtr create_sound(const std::string& id, const std::string& name, bool is_stream,
                               std::optional<int> format) override;
  std::shared_ptr<zerv::system::audio::Sound> create_sound_from_bytes(
      const std::string& name, const api::buffers::Uint8Array& bytes,
      std::optional<int> format) override;
  std::shared_ptr<zerv::system::audio::Sound> create_stream_from_bytes(
      const std::string& name, const api::buffers::Uint8Array& bytes,
      std::optional<int> format) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // Every sound this module made, so that they can be cut off from the audio system when it
  // goes away.
  std::vector<std::weak_ptr<sound::Sound>> _sounds;
  bool _closed = false;
  // Releases the context and closes the device.
  void close();
  void track(const std::shared_ptr<sound::Sound>& sound);
  void detach_sounds();
};

}  // namespace zerv::modules::openal
