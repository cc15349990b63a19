/*
 * Gives the base sound its shared decoder hooks, its stream settings from the app's native config,
 * event forwarding to the audio system, the toggle logic, and the by-name table that exposes its
 * fields and properties. Subclasses change behaviour through the virtual getters, setters and play
 * methods these rely on.
 */
#include "platform/audio/Sound.h"

#include "platform/Zerv.h"
#include "platform/audio/Audio.h"
#include "runtime/Reflect.h"

namespace zerv::system::audio {

// Both start empty; an asset module assigns them, and every sound's default stream functions read
// them at call time, so sounds made earlier see them too.
std::function<rt::Value(const rt::Value&, int, int)> Sound::load_portion;
std::function<bool(const rt::Value&, int)> Sound::seek_source;

namespace {
// Returns 0 when there is no system, app or config, when "native" is not a record, or when the
// key's value is not a number.
int native_setting(Audio* system, const char* key) {
  if (!system || !system->app || !system->app->config) return 0;
  rt::Value native = system->app->config->get("native");
  if (!native.is_record()) return 0;
  rt::Value v = native.as_record()->get(key);
  return v.is_number() ? v.as_int() : 0;
}
}  // namespace

// Buffer settings are read once here, so later config changes do not reach this sound. The stream
// functions call the virtual defaults through this, so a subclass override is the one used.
Sound::Sound(Audio* system, std::string name, bool is_stream)
    : system(system),
      name(std::move(name)),
      is_stream(is_stream),
      stream_buffer_length(native_setting(system, "audio_buffer_length")),
      stream_buffer_count(native_setting(system, "audio_buffer_count")) {
  stream_data_get = [this](int start, int length) {
    return default_stream_data_get(start, length);
  };
  stream_data_seek = [this](int pos) { return default_stream_data_seek(pos); };
}

// Forwarding needs the system pointer; with none, emit, on and off do nothing.
void Sound::emit(const std::string& event) {
  if (system) system->sound_event(self(), event);
}

void Sound::on(const std::string& event, const SoundHandler& handler) {
  if (system) system->on(name, event, handler);
}

void Sound::off(const std::string& event, const SoundHandler& handler) {
  if (system) system->off(name, event, handler);
}

// Flips the flag through the virtual setter and then reads it back, so an override of either
// decides the branch; a looping sound goes to loop rather than play.
void Sound::toggle() {
  set_playing(!get_playing());
  if (get_playing()) {
    if (get_looping())
      loop();
    else
      play();
  } else {
    pause();
  }
}

rt::Value Sound::default_stream_data_get(int start, int length) {
  return load_portion ? load_portion(get_info(), start, length) : rt::Value();
}

bool Sound::default_stream_data_seek(int pos) {
  return seek_source ? seek_source(get_info(), pos) : false;
}

const rt::TypeInfo& Sound::type_info() const {
  return type_table();
}

const rt::TypeInfo& Sound::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Sound>("zerv.system.audio.Sound")
          .field("name", &Sound::name)
          .field("is_stream", &Sound::is_stream)
          .field("stream_buffer_length", &Sound::stream_buffer_length)
          .field("stream_buffer_count", &Sound::stream_buffer_count)
          .property("playing", &Sound::get_playing, &Sound::set_playing)
          .property("paused", &Sound::get_paused, &Sound::set_paused)
          .property("loaded", &Sound::get_loaded, &Sound::set_loaded)
          .property("pan", &Sound::get_pan, &Sound::set_pan)
          .property("pitch", &Sound::get_pitch, &Sound::set_pitch)
          .property("volume", &Sound::get_volume, &Sound::set_volume)
          .property("looping", &Sound::get_looping, &Sound::set_looping)
          .property("position", &Sound::get_position, &Sound::set_position)
          .property("position_bytes", &Sound::get_position_bytes, &Sound::set_position_bytes)
          .property("length_bytes", &Sound::get_length_bytes, nullptr)
          .property("duration", &Sound::get_duration, nullptr)
          .build();
  return info;
}

}  // namespace zerv::system::audio
