#include "platform/audio/openal/sound/ALStream.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/openal/AL.h"
#include "platform/audio/openal/ALHelper.h"
#include "platform/audio/openal/sound/Sound.h"
#include "runtime/Reflect.h"

namespace zerv::modules::openal::sound {

namespace {
bool complete(const rt::Value& portion) {
  return rt::get(portion, "complete").to_flag();
}

}  // namespace

ALStream::ALStream(Sound* owner) : ALSound(owner) {}

void ALStream::update_info(const rt::Value& info) {
  source = AL::genSource();
  ALHelper::default_source_setup(source);
  buffers = AL::genBuffers(owner->stream_buffer_count);
  format = ALHelper::determine_format(info);
  _filled = false;
  _fill_from = -1;
}

void ALStream::fill_ring() {
  if (!_filled) init_queue(_fill_from);
}

void ALStream::renew_buffers() {
  AL::deleteBuffers(buffers);
  buffers = AL::genBuffers(owner->stream_buffer_count);
  AL::getError();
}

rt::Value ALStream::fill_buffer(int b) {
  // Portions are asked for in whole sample frames: a portion that ended inside a frame would
  // leave its rest to start the next one, and every sample after it would play out of step.
  int frame = ALHelper::frame_bytes(format);
  int asked = std::max(owner->stream_buffer_length - owner->stream_buffer_length % frame, frame);
  rt::Value portion = owner->stream_data_get ? owner->stream_data_get(-1, asked) : rt::Value();
  // Only the decoded bytes play, never the padding a portion carries after them; a portion
  // that does not say how many it decoded plays its whole view.
  rt::Value decoded = rt::get(portion, "length");
  int limit = decoded.is_number() ? decoded.as_int() : 0;
  _uploaded = decoded.is_number() && limit <= 0
                  ? 0
                  : ALHelper::upload(b, format, rt::get(portion, "bytes"),
                                     ALHelper::data_int(owner->get_info(), "rate"), limit);
  if (_uploaded > 0) AL::getError();
  return portion;
}

void ALStream::init_queue(int start) {
  if (start != -1 && owner->stream_data_seek) owner->stream_data_seek(start);
  // A buffer that received nothing (the data ended early) is not queued: it would replay what
  // it held before, or hold no format at all.
  for (int b : buffers) {
    fill_buffer(b);
    if (_uploaded > 0) AL::sourceQueueBuffer(source, b);
  }
  buffers_left = owner->stream_buffer_count;
  _filled = true;
}

void ALStream::flush_queue() {
  // OpenAL gives back only buffers it has finished with, and a source that never played has
  // finished with none; detaching the queue from the stopped source takes every buffer off in
  // either case. The error state is cleared so that nothing is left for the next refill.
  AL::sourceStop(source);
  AL::sourcei(source, AL::BUFFER, AL::NONE);
  AL::getError();
}

bool ALStream::update_stream() {
  bool still = true;
  int processed =
      std::min(AL::getSourcei(source, AL::BUFFERS_PROCESSED), owner->stream_buffer_count);
  // An error another sound's call left behind (a seek past a clip's end, say) is not this
  // stream's: it is dropped rather than thrown out of the frame.
  if (processed > 0) AL::getError();
  while (processed > 0) {
    int err = AL::getError();
    if (err != AL::NO_ERROR)
      throw std::runtime_error("failed failed with " + AL::getErrorMeaning(err));
    int b = AL::sourceUnqueueBuffer(source);
    err = AL::getError();
    if (err != AL::NO_ERROR)
      throw std::runtime_error("sourceUnqueueBuffer failed with " + AL::getErrorMeaning(err));
    int size = AL::getBufferi(b, AL::SIZE);
    current_time += owner->bytes_to_seconds(size);
    rt::Value portion = fill_buffer(b);
    bool looping = owner->get_looping();
    if (looping && owner->get_position() >= owner->get_duration()) {
      current_time = 0;
      owner->emit("end");
    }
    // A missing portion (no open source) counts as the end of the data.
    bool done = portion.is_null() || complete(portion);
    if (done && looping && owner->stream_data_seek) owner->stream_data_seek(0);
    bool requeue = true;
    if (done && !looping && --buffers_left < 0) {
      still = false;
      requeue = false;
    }
    if (requeue && _uploaded > 0) AL::sourceQueueBuffer(source, b);
    --processed;
  }
  if (!still) return false;
  int state = AL::getSourcei(source, AL::SOURCE_STATE);
  // Without a sound device no source answers with a state. Such a stream plays on unheard, as
  // a whole sound does: ended at once, it was rewound (its first buffers decoded again) and
  // restarted by whoever plays the music, every frame, at most of a frame's time.
  if (state != AL::INITIAL && state != AL::PLAYING && state != AL::PAUSED && state != AL::STOPPED)
    return true;
  // A source that ran dry between two frames (a slow frame) has stopped with data still queued:
  // it plays on from the refill instead of counting as the end of the stream.
  if (state == AL::STOPPED && AL::getSourcei(source, AL::BUFFERS_QUEUED) > 0) {
    AL::sourcePlay(source);
    return true;
  }
  return state == AL::PLAYING;
}

void ALStream::internal_update() {
  if (owner->get_playing() && !update_stream()) {
    owner->instance->stop();
    owner->onended();
  }
}

void ALStream::play() {
  fill_ring();
  ALSound::play();
}

void ALStream::loop() {
  fill_ring();
  ALSound::loop();
}

void ALStream::pause() {
  // A paused source keeps its queue: play resumes it where it stopped.
  AL::sourcePause(source);
}

void ALStream::internal_pause() {
  AL::sourcePause(source);
}

void ALStream::internal_play() {
  if (!owner->get_playing()) return;
  fill_ring();
  AL::sourcePlay(source);
}

void ALStream::stop() {
  flush_queue();
  _stopping = true;
  try {
    owner->set_position(0);
  } catch (...) {
    _stopping = false;
    throw;
  }
  _stopping = false;
}

void ALStream::destroy() {
  ALSound::destroy();
  AL::deleteBuffers(buffers);
}

double ALStream::get_position() {
  return AL::getSourcef(source, AL::SEC_OFFSET) + current_time;
}

int ALStream::get_position_bytes() {
  return owner->seconds_to_bytes(owner->get_position());
}

int ALStream::set_position_bytes(int n) {
  owner->set_position(owner->bytes_to_seconds(n));
  return n;
}

double ALStream::set_position(double t) {
  flush_queue();
  t = std::min(std::max(t, 0.0), owner->get_duration());
  current_time = t;
  if (_stopping) {
    // A stopped stream is rewound: the ring is filled from the start when it next plays, and
    // until then OpenAL keeps nothing for it.
    if (_filled) renew_buffers();
    _filled = false;
    _fill_from = 0;
    return t;
  }
  // Seek to a whole frame: a seek into the middle of one would swap the bytes of every sample.
  int bytes = owner->seconds_to_bytes(t);
  init_queue(bytes - bytes % ALHelper::frame_bytes(format));
  if (owner->get_playing()) AL::sourcePlay(source);
  return t;
}

}  // namespace zerv::modules::openal::sound
