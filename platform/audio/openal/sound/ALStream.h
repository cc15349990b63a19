#pragma once
// The playback instance of a streamed sound: a small ring of AL buffers queued on one source.
// Once a frame the buffers OpenAL has finished are taken back, refilled with the next decoded
// PCM from the owner's stream data function and queued again. Looping seeks the data back to
// its start; AL_LOOPING is never used.
#include <vector>

#include "platform/audio/openal/sound/ALSound.h"

namespace zerv::modules::openal::sound {

class ALStream : public ALSound {
 public:
  std::vector<int> buffers;
  // Portions that may still be queued after the data reported its end.
  int buffers_left = 0;
  // Seconds of the stream before the source's current queue.
  double current_time = 0;

  explicit ALStream(Sound* owner);

  void pause() override;
  void stop() override;
  void destroy() override;
  void internal_update() override;
  void internal_play() override;
  void internal_pause() override;
  void update_info(const rt::Value& info) override;
  int get_position_bytes() override;
  double get_position() override;
  bool set_looping(bool b) override { return b; }
  int set_position_bytes(int n) override;
  // Seeks to t seconds, clamped to the sound's duration; returns the clamped t.
  double set_position(double t) override;

  // Reads one portion and uploads it into buffer `b`; the portion, or null.
  virtual rt::Value fill_buffer(int b);
  // Seeks the data to byte `start` (unless -1), then fills and queues every buffer.
  virtual void init_queue(int start = -1);
  // Takes every buffer off the source.
  virtual void flush_queue();
  // One refill step; false once the stream has ended.
  virtual bool update_stream();

 private:
  // Set while stop rewinds: the seek must not start the source again.
  bool _stopping = false;
  // Bytes the last fill_buffer uploaded.
  int _uploaded = 0;
};

}  // namespace zerv::modules::openal::sound
