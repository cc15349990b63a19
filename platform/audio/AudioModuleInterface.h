#pragma once
// What the audio system asks of its audio module: device handling and sound creation.
#include <memory>
#include <optional>
#include <string>

#include "platform/api/Promise.h"
#include "platform/api/buffers/Uint8Array.h"
#include "runtime/Value.h"

namespace zerv::system::audio {
class Sound;
}

namespace zerv::modules::interfaces {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void init() = 0;
  virtual void update() = 0;
  virtual void destroy() = 0;
  virtual void on_event(const rt::RecordPtr& event) = 0;
  // A promise of a new sound created from the asset `id`; null when the module cannot create
  // sounds.
  virtual api::PromisePtr create_sound(const std::string& id, const std::string& name,
                                       bool is_stream, std::optional<int> format) = 0;
  // A whole sound made from encoded bytes, or null.
  virtual std::shared_ptr<system::audio::Sound> create_sound_from_bytes(
      const std::string& name, const api::buffers::Uint8Array& bytes,
      std::optional<int> format) = 0;
  // A stream over encoded bytes: decoded a portion at a time as it plays, or null.
  virtual std::shared_ptr<system::audio::Sound> create_stream_from_bytes(
      const std::string& name, const api::buffers::Uint8Array& bytes,
      std::optional<int> format) = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace zerv::modules::interfaces
