/*
 * Keeps named sounds for the platform. The constructor builds the audio module (from the installed
 * factory, or the native one), initialises it and marks the registry active. Sounds are stored in
 * `sound_list` by name, and streamed ones are also stored in `stream_list`, which is what suspend
 * and resume walk. The `active` flag gates playback controls and per-frame updates; background and
 * foreground events clear and restore it through `suspend` and `resume`. Event handlers are kept
 * under "event + splitter + name" keys and run by `sound_event`.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Zerv.h"
#include "platform/api/DebugError.h"
#include "platform/audio/NativeAudio.h"
#include "platform/types/EventTypes.h"
#include "platform/types/Records.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace zerv::system::audio {

// Keeps keys such as event "ab" with name "c" apart from event "a" with name "bc", as long as
// names do not contain the separator.
const std::string Audio::splitter = " \xE2\x80\xA2 ";

Audio::ModuleFactory Audio::module_factory;

Audio::Audio(zerv::Zerv* app) : app(app) {
  // The factory is consulted only here, so installing one later does not affect an existing
  // registry.
  if (module_factory)
    module = module_factory(this);
  else
    module = std::make_shared<core::native::audio::Audio>(this);
  module->init();
  active = true;
}

std::string Audio::fresh_name(std::string name) {
  // An empty name becomes the app's unique id; without an app it stays "".
  if (name.empty() && app) return app->make_uniqueid();
  return name;
}

api::PromisePtr Audio::create(const std::string& id, std::string name,
                              std::optional<bool> is_stream) {
  name = fresh_name(std::move(name));
  bool stream = is_stream.value_or(false);
  return api::Promise::create([this, id, name, stream](const api::PromiseCallback& resolve,
                                                       const api::PromiseCallback& reject) {
    auto made = module->create_sound(id, name, stream, std::nullopt);
    if (!made) {
      // A module without sound creation answers no promise: the caller's promise says so.
      reject(rt::Value("audio module cannot create the sound " + id));
      return;
    }
    // The sound is registered before the promise resolves, and "load" is emitted after it
    // resolves.
    made->then(
        [this, name, stream, resolve](const rt::Value& value) {
          auto sound = value.object_as<Sound>();
          sound_list[name] = sound;
          if (stream) stream_list[name] = sound;
          resolve(value);
          if (sound) sound->emit("load");
        },
        reject);
  });
}

std::shared_ptr<Sound> Audio::create_from_bytes(std::string name,
                                                const api::buffers::Uint8Array& bytes,
                                                std::optional<int> format) {
  name = fresh_name(std::move(name));
  auto sound = module->create_sound_from_bytes(name, bytes, format);
  // A null result throws instead of being registered.
  if (!sound) throw api::DebugError::null_assertion("sound was null");
  sound_list[name] = sound;
  return sound;
}

std::shared_ptr<Sound> Audio::create_stream_from_bytes(std::string name,
                                                       const api::buffers::Uint8Array& bytes,
                                                       std::optional<int> format) {
  name = fresh_name(std::move(name));
  auto sound = module->create_stream_from_bytes(name, bytes, format);
  if (!sound) throw api::DebugError::null_assertion("sound was null");
  sound_list[name] = sound;
  // Streams go into both lists so that suspend and resume reach them.
  stream_list[name] = sound;
  return sound;
}

void Audio::uncreate(const std::string& name) {
  if (auto sound = get(name)) sound->destroy();
}

void Audio::add(const std::shared_ptr<Sound>& sound) {
  if (!sound) return;
  // A sound with an already-used name replaces the earlier entry.
  sound_list[sound->name] = sound;
  if (sound->is_stream) stream_list[sound->name] = sound;
}

void Audio::on(const std::string& name, const std::string& event, const SoundHandler& handler) {
  if (event == "load") {
    auto sound = get(name);
    // A "load" handler for a sound that is already loaded runs at once and is not stored, so it
    // never runs again.
    if (sound && sound->get_loaded()) {
      handler(sound);
      return;
    }
  }
  if (!handlers) handlers.emplace();
  auto& list = (*handlers)[event + splitter + name];
  // Registering the same handler twice for one key throws.
  for (const auto& h : list)
    if (h.same_as(handler))
      throw std::runtime_error("Audio on event adding the same handler twice");
  list.push_back(handler);
}

void Audio::off(const std::string& name, const std::string& event, const SoundHandler& handler) {
  if (!handlers) return;
  auto it = handlers->find(event + splitter + name);
  if (it == handlers->end()) return;
  auto& list = it->second;
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const SoundHandler& h) { return h.same_as(handler); });
  // Only the first matching handler is removed; an unknown key or handler is ignored.
  if (found != list.end()) list.erase(found);
}

void Audio::sound_event(const std::shared_ptr<Sound>& sound, const std::string& event) {
  if (!handlers || !sound) return;
  std::string key = event + splitter + sound->name;
  for (size_t i = 0;; ++i) {
    // The list is looked up afresh each time: handlers may add to it or remove themselves.
    auto it = handlers->find(key);
    if (it == handlers->end() || it->second.size() <= i) break;
    SoundHandler h = it->second[i];
    // A null handler throws, and the handlers after it do not run.
    if (!h) throw rt::TypeError("Null Function Pointer");
    h(sound);
  }
}

std::shared_ptr<Sound> Audio::get(const std::string& name) {
  auto it = sound_list.find(name);
  return it == sound_list.end() ? nullptr : it->second;
}

double Audio::property(const std::string& name, std::optional<double> value,
                       double (Sound::*getter)(), double (Sound::*setter)(double)) {
  auto sound = get(name);
  if (!sound) return 0;
  // With a value, the setter runs and its result is returned; an unknown name gives 0 for both
  // reads and writes.
  return value ? ((*sound).*setter)(*value) : ((*sound).*getter)();
}

double Audio::volume(const std::string& name, std::optional<double> value) {
  return property(name, value, &Sound::get_volume, &Sound::set_volume);
}
double Audio::pan(const std::string& name, std::optional<double> value) {
  return property(name, value, &Sound::get_pan, &Sound::set_pan);
}
double Audio::pitch(const std::string& name, std::optional<double> value) {
  return property(name, value, &Sound::get_pitch, &Sound::set_pitch);
}
double Audio::position(const std::string& name, std::optional<double> value) {
  return property(name, value, &Sound::get_position, &Sound::set_position);
}

double Audio::duration(const std::string& name) {
  auto sound = get(name);
  return sound ? sound->get_duration() : 0;
}

void Audio::control(const std::string& name, void (Sound::*op)()) {
  // While inactive (suspended or destroyed), controls are ignored.
  if (!active) return;
  if (auto sound = get(name)) ((*sound).*op)();
}

void Audio::play(const std::string& name) {
  control(name, &Sound::play);
}
void Audio::loop(const std::string& name) {
  control(name, &Sound::loop);
}
void Audio::pause(const std::string& name) {
  control(name, &Sound::pause);
}
void Audio::stop(const std::string& name) {
  control(name, &Sound::stop);
}
void Audio::toggle(const std::string& name) {
  control(name, &Sound::toggle);
}

namespace {
// Bytes per second of the decoded data an audio info describes.
int bytes_per_second(const rt::Value& info) {
  rt::Value data = rt::get(info, "data");
  rt::Value bits = rt::get(data, "bits_per_sample");
  // Only exactly 16 bits count as 2 bytes per sample; any other or missing value counts as 1.
  // Example: 44100 Hz, 2 channels and 16 bits give 176400 bytes per second.
  int width = bits.is_number() && bits.as_number() == 16 ? 2 : 1;
  rt::Value rate = rt::get(data, "rate");
  rt::Value channels = rt::get(data, "channels");
  if (!rate.is_number() || !channels.is_number()) return 0;
  return rt::to_int32_nan_min(rate.as_number() * channels.as_number() * width);
}
}  // namespace

double Audio::bytes_to_seconds(const rt::Value& info, int bytes) {
  // Example: 352800 bytes at 176400 bytes per second is 2.0 seconds. A missing rate or channel
  // count makes the divisor 0, giving an infinite result, or NaN for 0 bytes.
  return static_cast<double>(bytes) / static_cast<double>(bytes_per_second(info));
}

int Audio::seconds_to_bytes(const rt::Value& info, double seconds) {
  // Example: 0.5 seconds at 176400 bytes per second is 88200 bytes.
  return rt::to_int32_nan_min(bytes_per_second(info) * seconds);
}

void Audio::kill(const std::shared_ptr<Sound>& sound) {
  // Removes the sound from both lists without destroying it.
  if (!sound) return;
  sound_list.erase(sound->name);
  stream_list.erase(sound->name);
}

void Audio::suspend() {
  if (!active) return;
  active = false;
  // Streams are paused before the module suspends; `resume` reverses this order.
  stream_list.each([](Sound& s) { s.internal_pause(); });
  module->suspend();
}

void Audio::resume() {
  if (active) return;
  active = true;
  module->resume();
  stream_list.each([](Sound& s) { s.internal_play(); });
}

void Audio::on_event(const rt::RecordPtr& event) {
  // The module sees each event before the registry reacts to it.
  module->on_event(event);
  int type = types::event_type(event);
  if (type == types::SystemEventType::app_willenterbackground)
    suspend();
  else if (type == types::SystemEventType::app_willenterforeground)
    resume();
}

void Audio::destroy() {
  // Clearing `active` first stops controls and updates; every sound is destroyed before the
  // module, and the lists are not cleared here.
  active = false;
  sound_list.each([](Sound& s) { s.destroy(); });
  module->destroy();
}

void Audio::update() {
  if (!active) return;
  sound_list.each([](Sound& s) {
    // Only playing sounds get an update, followed by the module.
    if (s.get_playing()) s.internal_update();
  });
  module->update();
}

const rt::TypeInfo& Audio::type_info() const {
  return type_table();
}

const rt::TypeInfo& Audio::type_table() {
  // The table is built once and exposes only the "active" field by name.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Audio>("zerv.system.audio.Audio").field("active", &Audio::active).build();
  return info;
}

}  // namespace zerv::system::audio
