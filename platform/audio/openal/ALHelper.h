#pragma once
// What whole and streamed sounds share: the set-up of a new source, the choice of the buffer
// format and the upload of decoded bytes into a buffer.
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::modules::openal {

class ALHelper : public rt::Object {
 public:
  // Pitch 1, gain 1, at the listener, still, not looping.
  static void default_source_setup(int source);
  // Stereo for more than one channel, 8 bits only for exactly 8, else 16 bits.
  static int determine_format(const rt::Value& info);
  // The integer field `name` of the info's data record; 0 when it is missing.
  static int data_int(const rt::Value& info, const char* name);
  // Bytes of one sample frame in that format.
  static int frame_bytes(int format);
  // Uploads the bytes of a byte view into `buffer`, at most `limit` of them when it is positive
  // (decoded blocks may carry padding past the PCM), cut down to whole frames (OpenAL refuses
  // a partial frame; decoded data can end in one). Returns the bytes uploaded; nothing happens
  // and 0 is returned for a null or empty view.
  static int upload(int buffer, int format, const rt::Value& bytes, int rate, int limit = 0);
};

}  // namespace zerv::modules::openal
