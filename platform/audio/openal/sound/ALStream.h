#pragma once
// The playback instance of a streamed sound: a small ring of AL buffers queued on one source.
// Once a frame the buffers OpenAL has finished are taken back, refilled with the next decoded
// PCM from the owner's stream data function and queued again. Looping seeks the data back to
// its start; AL_LOOPING is never used.
//
// The ring is filled when the stream first plays, not when it is made, and a stop lets go of
// what the ring held: a game keeps every track of a screen made and plays one, and each ring
// is several seconds of decoded PCM in OpenAL's memory.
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

  void play() override;
  void loop() override;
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
  // Fills and queues the ring if it is empty, from where the data was left.
  void fill_ring();
  // Deletes the ring's buffers, with whatever storage OpenAL holds for them, and makes new,
  // empty ones under new names.
  void renew_buffers();

  // Set while stop rewinds: the seek must not start the source again.
  bool _stopping = false;
  // Whether the ring holds the data's next portions (init_queue has run since the last stop).
  bool _filled = false;
  // Where the next fill of an empty ring reads from: -1 where the data stands (a stream made
  // stands at its start), 0 after a stop.
  int _fill_from = -1;
  // Bytes the last fill_buffer uploaded.
  int _uploaded = 0;
};

}  // namespace zerv::modules::openal::sound
