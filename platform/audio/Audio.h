#pragma once
// The platform's registry of named sounds. Everything above the platform addresses sounds by
// name through it: it creates sounds through its audio module, keeps them, forwards playback
// controls, keeps per-name event handlers, and pauses streamed sounds while the application
// is in the background.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioModuleInterface.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundList.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::audio {

class Audio : public rt::Object {
 public:
  // Between the event name and the sound name in a handler key.
  static const std::string splitter;
  // Makes the audio module; the silent base module unless a device module is installed.
  using ModuleFactory = std::function<std::shared_ptr<modules::interfaces::Audio>(Audio*)>;
  static ModuleFactory module_factory;

  std::shared_ptr<modules::interfaces::Audio> module;
  bool active = false;
  zerv::Zerv* app;
  SoundList sound_list;
  SoundList stream_list;
  std::optional<std::map<std::string, std::vector<SoundHandler>>> handlers;

  explicit Audio(zerv::Zerv* app);
  virtual ~Audio() = default;

  // A promise of the sound made from the asset `id` and registered under `name` (a fresh
  // unique name when empty); "load" is emitted on it once registered.
  virtual api::PromisePtr create(const std::string& id, std::string name = "",
                                 std::optional<bool> is_stream = std::nullopt);
  virtual std::shared_ptr<Sound> create_from_bytes(std::string name,
                                                   const api::buffers::Uint8Array& bytes,
                                                   std::optional<int> format = std::nullopt);
  // A sound streamed from encoded bytes held in memory, decoded a portion at a time as it plays:
  // for long sounds (music), whose whole samples would cost many times their encoded size.
  virtual std::shared_ptr<Sound> create_stream_from_bytes(std::string name,
                                                          const api::buffers::Uint8Array& bytes,
                                                          std::optional<int> format = std::nullopt);
  virtual void uncreate(const std::string& name);
  virtual void add(const std::shared_ptr<Sound>& sound);
  virtual void on(const std::string& name, const std::string& event, const SoundHandler& handler);
  virtual void off(const std::string& name, const std::string& event, const SoundHandler& handler);
  virtual std::shared_ptr<Sound> get(const std::string& name);
  virtual double volume(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double pan(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double pitch(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double position(const std::string& name, std::optional<double> value = std::nullopt);
  virtual double duration(const std::string& name);
  virtual void play(const std::string& name);
  virtual void loop(const std::string& name);
  virtual void pause(const std::string& name);
  virtual void stop(const std::string& name);
  virtual void toggle(const std::string& name);
  virtual double bytes_to_seconds(const rt::Value& info, int bytes);
  virtual int seconds_to_bytes(const rt::Value& info, double seconds);
  virtual void kill(const std::shared_ptr<Sound>& sound);
  virtual void suspend();
  virtual void resume();
  virtual void on_event(const rt::RecordPtr& event);
  virtual void destroy();
  virtual void update();
  virtual void sound_event(const std::shared_ptr<Sound>& sound, const std::string& event);

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();

 private:
  void control(const std::string& name, void (Sound::*op)());
  double property(const std::string& name, std::optional<double> value, double (Sound::*getter)(),
                  double (Sound::*setter)(double));
  std::string fresh_name(std::string name);
};

}  // namespace zerv::system::audio
