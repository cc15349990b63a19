/*
 * Sets up new sources, picks a buffer format from a decoded sound's info record, and uploads byte
 * views into OpenAL buffers through AL. determine_format and data_int both read the info's "data"
 * record, and frame_bytes sets the unit that upload trims to.
 */
#include "platform/audio/openal/ALHelper.h"

#include <algorithm>

#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/audio/openal/AL.h"
#include "runtime/Reflect.h"

namespace zerv::modules::openal {

void ALHelper::default_source_setup(int source) {
  AL::sourcef(source, AL::PITCH, 1.0);
  AL::sourcef(source, AL::GAIN, 1.0);
  AL::source3f(source, AL::POSITION, 0, 0, 0);
  AL::source3f(source, AL::VELOCITY, 0, 0, 0);
  AL::sourcei(source, AL::LOOPING, AL::FALSE);
}

// With channels 2 and bits 8 this gives STEREO8, and with channels 1 and bits 24 it gives MONO16.
// A missing data record fails both number checks and gives MONO16.
int ALHelper::determine_format(const rt::Value& info) {
  rt::Value data = rt::get(info, "data");
  rt::Value channels = rt::get(data, "channels");
  rt::Value bits = rt::get(data, "bits_per_sample");
  bool eight = bits.is_number() && bits.as_number() == 8;
  if (channels.is_number() && channels.as_number() > 1)
    return eight ? AL::FORMAT_STEREO8 : AL::FORMAT_STEREO16;
  return eight ? AL::FORMAT_MONO8 : AL::FORMAT_MONO16;
}

int ALHelper::data_int(const rt::Value& info, const char* name) {
  rt::Value v = rt::get(rt::get(info, "data"), name);
  return v.is_number() ? v.as_int() : 0;
}

// The default of 4 covers STEREO16 and any format not listed.
int ALHelper::frame_bytes(int format) {
  switch (format) {
    case AL::FORMAT_MONO8:
      return 1;
    case AL::FORMAT_MONO16:
    case AL::FORMAT_STEREO8:
      return 2;
    default:
      return 4;
  }
}

int ALHelper::upload(int buffer, int format, const rt::Value& bytes, int rate, int limit) {
  auto view = bytes.object_as<api::buffers::ArrayBufferView>();
  if (!view || !view->buffer || view->byteLength <= 0) return 0;
  // With limit 1000, 1203 bytes and STEREO16, the length becomes 1000, which is already whole
  // frames. Without a limit it becomes 1203 minus 3, which is 1200.
  int length = limit > 0 ? std::min(limit, view->byteLength) : view->byteLength;
  length -= length % frame_bytes(format);
  if (length <= 0) return 0;
  // The new array views the same underlying buffer at the view's offset, so the bytes are uploaded
  // from where the view starts.
  api::buffers::Uint8Array whole(view->buffer, view->byteOffset, length);
  AL::bufferData(buffer, format, *whole.view(), rate);
  return length;
}

}  // namespace zerv::modules::openal
