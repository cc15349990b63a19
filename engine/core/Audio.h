/*
 * Declares the engine's sound service: loading from an asset id or from raw bytes, with an
 * optional stream mode and format, plus named playback, per-sound event handlers, and settings
 * that are read or written through one method each. Every method is virtual, so a subclass can
 * replace any part. init, destroy and process do nothing here. The core calls init at start-up,
 * process once per update and destroy at teardown.
 */
#pragma once
// The engine's sound service: a thin facade over the platform's audio service, looked up on
// the platform object at each call. Sounds are named; every control takes the name. Failures
// are the platform's and reach the caller unchanged.
#include <memory>
#include <optional>
#include <string>

#include "platform/api/buffers/Uint8Array.h"
#include "platform/audio/Sound.h"
#include "runtime/Object.h"

namespace zerv::api {
class Promise;
}

namespace vesk {

class Core;

class Audio : public rt::Object {
 public:
  // Keeps the core pointer without owning it. Every forwarding call dereferences it, so the core
  // must stay alive while this service is used.
  explicit Audio(Core* core);
  ~Audio() override = default;

  Core* core = nullptr;

  virtual void init() {}
  virtual void destroy() {}
  // The resource hooks call this with an id, name and stream flag converted from script values.
  // The name defaults to empty and streaming to false.
  virtual std::shared_ptr<zerv::api::Promise> create(const std::string& id,
                                                     const std::string& name = "",
                                                     bool streaming = false);
  virtual std::shared_ptr<zerv::system::audio::Sound> create_from_bytes(
      const std::string& name, const zerv::api::buffers::Uint8Array& bytes,
      std::optional<int> format = std::nullopt);
  virtual std::shared_ptr<zerv::system::audio::Sound> create_stream_from_bytes(
      const std::string& name, const zerv::api::buffers::Uint8Array& bytes,
      std::optional<int> format = std::nullopt);
  virtual void uncreate(const std::string& name);
  virtual void add(const std::shared_ptr<zerv::system::audio::Sound>& sound);
  virtual void on(const std::string& name, const std::string& event,
                  const zerv::system::audio::SoundHandler& handler);
  virtual void off(const std::string& name, const std::string& event,
                   const zerv::system::audio::SoundHandler& handler);
  virtual std::shared_ptr<zerv::system::audio::Sound> get(const std::string& name);
  virtual bool exists(const std::string& name);
  // Does nothing here, and no method of this class calls it.
  virtual void on_complete(const std::shared_ptr<zerv::system::audio::Sound>& sound) {}
  virtual void loop(const std::string& name);
  virtual void stop(const std::string& name);
  virtual void play(const std::string& name);
  virtual void pause(const std::string& name);
  virtual void toggle(const std::string& name);
  // value defaults to empty. The by-name volume also passes empty when its second argument is not
  // a number.
  virtual double volume(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double pan(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double pitch(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double position(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double duration(const std::string& name);
  // Core::update calls this once per frame, after input processing and before events and physics.
  virtual void process() {}

  const rt::TypeInfo& type_info() const override;

 private:
  zerv::system::audio::Audio& platform() const;
};

}  // namespace vesk
