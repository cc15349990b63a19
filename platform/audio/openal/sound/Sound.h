#pragma once
// The audio system's sound backed by OpenAL: it holds the state callers see and forwards every
// action and property change to its playback instance, a whole-buffer ALSound or a streamed
// ALStream, which tells it when playback has ended.
#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/audio/openal/sound/ALSound.h"

namespace zerv::modules::openal::sound {

class Sound : public zerv::system::audio::Sound {
 public:
  // Never null after construction.
  std::shared_ptr<ALSound> instance;

  // `is_stream`: true for a stream, false or null for a whole sound; anything else throws
  // "instance was null".
  Sound(zerv::system::audio::Audio* system, std::string name, const rt::Value& is_stream = false);

  void play() override;
  void loop() override;
  void stop() override;
  void pause() override;
  void destroy() override;
  void internal_update() override;
  void internal_play() override;
  void internal_loop() override;
  void internal_stop() override;
  void internal_pause() override;
  rt::Value set_info(const rt::Value& info) override;

  bool get_playing() override { return playing; }
  bool get_paused() override { return paused; }
  bool get_loaded() override { return loaded; }
  rt::Value get_info() override { return info; }
  double get_pan() override { return pan; }
  double get_pitch() override { return pitch; }
  double get_volume() override { return volume; }
  bool get_looping() override { return looping; }
  double get_position() override;
  int get_position_bytes() override;
  // The info's data.length_pcm; 0 when missing.
  int get_length_bytes() override;
  double get_duration() override;
  bool set_playing(bool v) override;
  bool set_paused(bool v) override;
  bool set_loaded(bool v) override;
  double set_pan(double v) override;
  double set_pitch(double v) override;
  double set_volume(double v) override;
  double set_position(double v) override;
  bool set_looping(bool v) override;
  int set_position_bytes(int v) override;

  // Playing and paused false, then "end".
  virtual void onended();

  // The audio system's conversions for this sound's info (0 once the system is gone).
  double bytes_to_seconds(int bytes);
  int seconds_to_bytes(double seconds);
  // Cuts the sound off from its audio system, which is going away: no more events, no more
  // registry changes.
  void detach();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // Takes this sound out of the system's lists without removing another sound registered
  // since under the same name.
  void leave_system();
};

}  // namespace zerv::modules::openal::sound
