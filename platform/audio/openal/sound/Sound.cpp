/*
 * Wraps a playback instance chosen at construction: ALStream for a stream, ALSound otherwise. Each
 * action calls the instance first and then sets the playing and paused flags. Each setter stores
 * whatever the instance returns. Every end, natural or forced, goes through onended, which emits
 * "end". destroy stops the sound, frees its AL objects and stream data, and takes it out of its
 * system's lists.
 */
#include "platform/audio/openal/sound/Sound.h"

#include "platform/audio/Audio.h"
#include "platform/audio/openal/ALHelper.h"
#include "platform/audio/openal/sound/ALStream.h"
#include "runtime/Reflect.h"

#include <stdexcept>

namespace zerv::modules::openal::sound {

namespace {
// Only a real true marks a stream. Null and false give false, and any other kind is rejected by
// the constructor.
bool stream_flag(const rt::Value& is_stream) {
  return is_stream.is_bool() && is_stream.as_bool();
}
}  // namespace

Sound::Sound(zerv::system::audio::Audio* system, std::string name, const rt::Value& is_stream)
    : zerv::system::audio::Sound(system, std::move(name), stream_flag(is_stream)) {
  // The base is built from stream_flag first, so a value that is neither bool nor null throws only
  // after the base exists.
  if (stream_flag(is_stream))
    instance = std::make_shared<ALStream>(this);
  else if (is_stream.is_null() || is_stream.is_bool())
    instance = std::make_shared<ALSound>(this);
  else
    throw std::runtime_error("instance was null");
}

// Looping is cleared before the instance plays, so an ALSound source starts with AL_LOOPING off.
void Sound::play() {
  if (get_looping()) set_looping(false);
  instance->play();
  set_playing(true);
  set_paused(false);
}

void Sound::loop() {
  if (!get_looping()) set_looping(true);
  instance->loop();
  set_playing(true);
  set_paused(false);
}

void Sound::pause() {
  instance->pause();
  set_playing(false);
  set_paused(true);
}

// A stop is reported as an end: listeners get "end" just as when playback runs out.
void Sound::stop() {
  instance->stop();
  onended();
}

void Sound::onended() {
  set_playing(false);
  set_paused(false);
  emit("end");
}

void Sound::destroy() {
  instance->stop();
  onended();
  instance->destroy();
  // Stream data is released only once info has been set, that is, once the stream was loaded.
  if (is_stream && !info.is_null() && stream_data_release) stream_data_release();
  leave_system();
}

void Sound::leave_system() {
  if (!system) return;
  auto me = self();
  auto held_by_other =
      [&](const zerv::system::audio::SoundList& list) {
        auto it = list.find(name);
        return it != list.end() && it->second != me;
      };
  // kill runs only when neither list holds a different sound under this name. Otherwise only the
  // entries that point at this sound are erased.
  if (!held_by_other(system->sound_list) && !held_by_other(system->stream_list)) {
    system->kill(me);
    return;
  }
  for (auto* list : {&system->sound_list, &system->stream_list}) {
    auto it = list->find(name);
    if (it != list->end() && it->second == me) list->erase(it);
  }
}

void Sound::detach() {
  system = nullptr;
}

void Sound::internal_update() {
  instance->internal_update();
}
void Sound::internal_play() {
  instance->internal_play();
}
void Sound::internal_loop() {
  instance->internal_loop();
}
void Sound::internal_stop() {
  instance->internal_stop();
}
void Sound::internal_pause() {
  instance->internal_pause();
}

rt::Value Sound::set_info(const rt::Value& new_info) {
  // Replacing info on a loaded sound runs destroy first, which also emits "end" and leaves the
  // system's lists.
  if (!info.is_null()) destroy();
  info = rt::Value();
  if (!new_info.is_null()) {
    info = new_info;
    set_loaded(true);
    // update_info makes fresh AL objects on every call, which is why the old ones are destroyed
    // above.
    instance->update_info(new_info);
  }
  return info;
}

double Sound::get_position() {
  return instance->get_position();
}

int Sound::get_position_bytes() {
  return instance->get_position_bytes();
}

int Sound::get_length_bytes() {
  return ALHelper::data_int(info, "length_pcm");
}

double Sound::get_duration() {
  return bytes_to_seconds(get_length_bytes());
}

// Gives 0 after detach, so get_duration is then 0 as well.
double Sound::bytes_to_seconds(int bytes) {
  return system ? system->bytes_to_seconds(info, bytes) : 0.0;
}

int Sound::seconds_to_bytes(double seconds) {
  return system ? system->seconds_to_bytes(info, seconds) : 0;
}

bool Sound::set_playing(bool v) {
  // Each flag stores the instance's answer; both instance kinds return the value they were given.
  return playing = instance->set_playing(v);
}
bool Sound::set_paused(bool v) {
  return paused = instance->set_paused(v);
}
bool Sound::set_loaded(bool v) {
  return loaded = instance->set_loaded(v);
}
double Sound::set_pan(double v) {
  pan = instance->set_pan(v);
  return get_pan();
}
double Sound::set_pitch(double v) {
  pitch = instance->set_pitch(v);
  return get_pitch();
}
double Sound::set_volume(double v) {
  volume = instance->set_volume(v);
  return get_volume();
}
double Sound::set_position(double v) {
  // Answers with a fresh read of the instance's position, not the stored `position`. For a stream
  // that read is the clamped seek plus the source's offset.
  position = instance->set_position(v);
  return get_position();
}
bool Sound::set_looping(bool v) {
  looping = instance->set_looping(v);
  return get_looping();
}
int Sound::set_position_bytes(int v) {
  position_bytes = instance->set_position_bytes(v);
  return get_position_bytes();
}

const rt::TypeInfo& Sound::type_info() const {
  return type_table();
}

// Built once, naming the base audio Sound's table as its parent.
const rt::TypeInfo& Sound::type_table() {
  static const rt::TypeInfo info = rt::TypeBuilder<Sound>("zerv.modules.openal.sound.Sound",
                                                          &zerv::system::audio::Sound::type_table())
                                       .build();
  return info;
}

}  // namespace zerv::modules::openal::sound
