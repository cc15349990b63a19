#pragma once
// The audio module base: every operation does nothing and nothing is created. Used as the
// silent module where no audio device module is installed, and as the base of device modules.
#include "platform/audio/AudioModuleInterface.h"
#include "runtime/Object.h"

namespace zerv::system::audio {
class Audio;
}

namespace zerv::core::native::audio {

class Audio : public rt::Object, public zerv::modules::interfaces::Audio {
 public:
  explicit Audio(zerv::system::audio::Audio* system);
  zerv::system::audio::Audio* system;

  void init() override {}
  void update() override {}
  void destroy() override {}
  void on_event(const rt::RecordPtr& event) override {}
  api::PromisePtr create_sound(const std::string& id, const std::string& name, bool is_stream,
                               std::optional<int> format) override;
  std::shared_ptr<zerv::system::audio::Sound> create_sound_from_bytes(
      const std::string& name, const api::buffers::Uint8Array& bytes,
      std::optional<int> format) override;
  std::shared_ptr<zerv::system::audio::Sound> create_stream_from_bytes(
      const std::string& name, const api::buffers::Uint8Array& bytes,
      std::optional<int> format) override;
  void suspend() override {}
  void resume() override {}
};

}  // namespace zerv::core::native::audio
