/*
 * Forwards each named sound control to the platform audio service and returns its result as it
 * comes back. The same service also provides sounds: create starts a load and returns a promise,
 * while the byte variants build a sound from memory and return it directly. A by-name table
 * exposes some of these controls to scripts. Each script method takes the sound name as argument
 * 0, and volume also takes an optional number as argument 1.
 */
#include "engine/core/Audio.h"

#include "engine/core/Core.h"
#include "platform/Zerv.h"
#include "platform/api/Promise.h"
#include "platform/audio/Audio.h"
#include "runtime/Reflect.h"

namespace vesk {

Audio::Audio(Core* core_) : core(core_) {}

// Reaches the service through core, then its app, then the audio pointer, on every call. All three
// must be set before any forwarding method runs. Nothing is cached, so a service swapped on the
// app is used from the next call on.
zerv::system::audio::Audio& Audio::platform() const { return *core->app->audio; }

std::shared_ptr<zerv::api::Promise> Audio::create(const std::string& id, const std::string& name,
                                                  bool streaming) {
  return platform().create(id, name, streaming);
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_from_bytes(
    const std::string& name, const zerv::api::buffers::Uint8Array& bytes,
    std::optional<int> format) {
  return platform().create_from_bytes(name, bytes, format);
}

std::shared_ptr<zerv::system::audio::Sound> Audio::create_stream_from_bytes(
    const std::string& name, const zerv::api::buffers::Uint8Array& bytes,
    std::optional<int> format) {
  return platform().create_stream_from_bytes(name, bytes, format);
}

void Audio::uncreate(const std::string& name) { platform().uncreate(name); }
void Audio::add(const std::shared_ptr<zerv::system::audio::Sound>& sound) { platform().add(sound); }
void Audio::on(const std::string& name, const std::string& event,
               const zerv::system::audio::SoundHandler& handler) {
  platform().on(name, event, handler);
}
void Audio::off(const std::string& name, const std::string& event,
                const zerv::system::audio::SoundHandler& handler) {
  platform().off(name, event, handler);
}
std::shared_ptr<zerv::system::audio::Sound> Audio::get(const std::string& name) {
  return platform().get(name);
}
// A sound exists exactly when get returns a non-null pointer. Because this goes through the
// virtual get, a subclass that overrides get changes exists as well.
bool Audio::exists(const std::string& name) { return get(name) != nullptr; }
void Audio::loop(const std::string& name) { platform().loop(name); }
void Audio::stop(const std::string& name) { platform().stop(name); }
void Audio::play(const std::string& name) { platform().play(name); }
void Audio::pause(const std::string& name) { platform().pause(name); }
void Audio::toggle(const std::string& name) { platform().toggle(name); }
// An empty value and a given one are both passed on as they are. The platform's number is returned
// unchanged. pan, pitch and position work the same way.
double Audio::volume(const std::string& name, std::optional<double> value) {
  return platform().volume(name, value);
}
double Audio::pan(const std::string& name, std::optional<double> value) {
  return platform().pan(name, value);
}
double Audio::pitch(const std::string& name, std::optional<double> value) {
  return platform().pitch(name, value);
}
double Audio::position(const std::string& name, std::optional<double> value) {
  return platform().position(name, value);
}
double Audio::duration(const std::string& name) { return platform().duration(name); }

const rt::TypeInfo& Audio::type_info() const {
  // Argument 0 is converted to a string and used as the sound name, whatever its script type.
  auto name = [](const rt::Args& a) { return rt::Convert<std::string>::from(rt::arg(a, 0)); };
  // Argument 1 is used only when it is a number. A missing argument or any other type becomes
  // empty, so volume(name, "x") acts like volume(name).
  auto value = [](const rt::Args& a) {
    return rt::arg(a, 1).is_number() ? std::optional<double>(rt::arg(a, 1).as_number())
                                     : std::nullopt;
  };
  // Built on the first call and shared by every Audio. Only play, loop, stop, pause, toggle,
  // exists, volume and duration are reachable by name. The void controls use the comma operator to
  // return a null Value.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Audio>("vesk.Audio")
          .method("play", [name](Audio& s, const rt::Args& a) { return s.play(name(a)), rt::Value(); })
          .method("loop", [name](Audio& s, const rt::Args& a) { return s.loop(name(a)), rt::Value(); })
          .method("stop", [name](Audio& s, const rt::Args& a) { return s.stop(name(a)), rt::Value(); })
          .method("pause",
                  [name](Audio& s, const rt::Args& a) { return s.pause(name(a)), rt::Value(); })
          .method("toggle",
                  [name](Audio& s, const rt::Args& a) { return s.toggle(name(a)), rt::Value(); })
          .method("exists",
                  [name](Audio& s, const rt::Args& a) { return rt::Value(s.exists(name(a))); })
          .method("volume",
                  [name, value](Audio& s, const rt::Args& a) {
                    return rt::Value(s.volume(name(a), value(a)));
                  })
          .method("duration",
                  [name](Audio& s, const rt::Args& a) { return rt::Value(s.duration(name(a))); })
          .build();
  return info;
}

}  // namespace vesk
