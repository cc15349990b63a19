#pragma once
// One named sound of the audio system: its playback state and settings, its audio info and
// the two functions a streamed sound pulls its data through. This class plays nothing: each
// audio module derives its own sound class that does.
#include <functional>
#include <memory>
#include <string>

#include "runtime/Handler.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::audio {

class Audio;
class Sound;
using SoundHandler = rt::Handler<std::shared_ptr<Sound>>;

class Sound : public rt::Object {
 public:
  // Reading a portion of the decoded data of a sound's audio info and seeking in it belong to
  // the native asset module; it installs these (null result / false until then).
  static std::function<rt::Value(const rt::Value& info, int start, int length)> load_portion;
  static std::function<bool(const rt::Value& info, int position)> seek_source;

  Audio* system;
  std::string name;
  bool playing = false;
  bool paused = false;
  bool loaded = false;
  rt::Value info;
  double pitch = 1.0;
  double volume = 1.0;
  double pan = 0.0;
  bool looping = false;
  double position = 0.0;
  double duration = 0.0;
  int length_bytes = 0;
  int position_bytes = 0;
  bool is_stream;
  int stream_buffer_length = 0;
  int stream_buffer_count = 0;
  std::function<rt::Value(int start, int length)> stream_data_get;
  std::function<bool(int position)> stream_data_seek;
  // Closes the decoder source a stream reads from; a module calls it when the stream's info
  // goes away, so sources do not pile up as streams are created and destroyed.
  std::function<void()> stream_data_release;

  Sound(Audio* system, std::string name, bool is_stream = false);
  virtual ~Sound() = default;

  virtual void emit(const std::string& event);
  virtual void on(const std::string& event, const SoundHandler& handler);
  virtual void off(const std::string& event, const SoundHandler& handler);
  virtual void play() {}
  virtual void loop() {}
  virtual void stop() {}
  virtual void pause() {}
  virtual void destroy() {}
  virtual void internal_update() {}
  virtual void internal_play() {}
  virtual void internal_loop() {}
  virtual void internal_stop() {}
  virtual void internal_pause() {}
  virtual void toggle();
  virtual bool default_stream_data_seek(int position);
  virtual rt::Value default_stream_data_get(int start, int length);

  virtual bool get_playing() { return playing; }
  virtual bool get_paused() { return paused; }
  virtual bool get_loaded() { return loaded; }
  virtual rt::Value get_info() { return info; }
  virtual rt::Value set_info(const rt::Value& v) { return info = v; }
  virtual double get_pan() { return pan; }
  virtual double get_pitch() { return pitch; }
  virtual double get_volume() { return volume; }
  virtual bool get_looping() { return looping; }
  virtual double get_position() { return position; }
  virtual int get_position_bytes() { return position_bytes; }
  virtual int get_length_bytes() { return length_bytes; }
  virtual double get_duration() { return 0; }
  virtual bool set_playing(bool v) { return playing = v; }
  virtual bool set_paused(bool v) { return paused = v; }
  virtual bool set_loaded(bool v) { return loaded = v; }
  virtual double set_pan(double v) { return pan = v; }
  virtual double set_pitch(double v) { return pitch = v; }
  virtual double set_volume(double v) { return volume = v; }
  virtual double set_position(double v) { return position = v; }
  virtual bool set_looping(bool v) { return looping = v; }
  virtual int set_position_bytes(int v) { return position_bytes = v; }

  const rt::TypeInfo& type_info() const override;
  // This class's by-name table.
  static const rt::TypeInfo& type_table();

 protected:
  std::shared_ptr<Sound> self() { return std::static_pointer_cast<Sound>(shared_from_this()); }
};

}  // namespace zerv::system::audio
