#pragma once
// The playback instance of a whole sound: one AL source playing one AL buffer that holds all
// of the sound's decoded PCM. Its owner keeps the flags; the instance only talks to OpenAL and
// tells the owner when playback has ended.
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::modules::openal::sound {

class Sound;

class ALSound : public rt::Object {
 public:
  // Scales the pan angle; deliberately 1.5707, not pi/2.
  static const double half_pi;

  int source = 0;
  // -1: no buffer.
  int buffer = -1;
  int format = 0;
  Sound* owner;

  explicit ALSound(Sound* owner);
  virtual ~ALSound() = default;

  virtual void play();
  virtual void loop();
  virtual void pause();
  virtual void stop();
  virtual void destroy();
  // Reports the end once the source has stopped by itself.
  virtual void internal_update();
  virtual void internal_play() {}
  virtual void internal_loop() {}
  virtual void internal_stop() {}
  virtual void internal_pause() {}
  // Makes the source and the buffer, uploads the samples and attaches them.
  virtual void update_info(const rt::Value& info);
  virtual bool set_playing(bool v) { return v; }
  virtual bool set_paused(bool v) { return v; }
  virtual bool set_loaded(bool v) { return v; }
  // Sample frames played.
  virtual int get_position_bytes();
  virtual double get_position();
  // -1 left, 0 centre, 1 right: a half-circle around the listener.
  virtual double set_pan(double p);
  virtual double set_pitch(double v);
  virtual double set_volume(double v);
  virtual bool set_looping(bool b);
  // Taken as sample frames.
  virtual int set_position_bytes(int n);
  virtual double set_position(double s);
};

}  // namespace zerv::modules::openal::sound
