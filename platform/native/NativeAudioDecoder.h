#pragma once
// Sound decoding: OGG Vorbis through vorbisfile, WAV by walking its RIFF chunks, and raw
// 16-bit PCM, from a file or from bytes, whole or in portions, with seeking. An opened sound
// is a decoder source kept here under a numeric handle; reads and seeks find it through the
// handle of its info record, so a stale or forged handle finds nothing instead of memory.
// A source from bytes reads its own copy of them, never the caller's memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "platform/native/ByteBuffer.h"
#include "platform/native/IoSource.h"
#include "runtime/Value.h"

namespace zerv::audio {

struct AudioSource {
  virtual ~AudioSource();
  int format = 0;
  io::IoSrc* stream = nullptr;
  std::string id;
  std::vector<uint8_t> memory;  // the bytes a memory stream reads
  int32_t channels = 0;
  int32_t rate = 0;
  int32_t bitrate = 0;
  int32_t bits_per_sample = 0;
  int32_t length = 0;
  int32_t length_pcm = 0;
};

struct OggSource : AudioSource {
  ~OggSource() override;
  ov_callbacks callbacks{};
  std::unique_ptr<OggVorbis_File> file;
  bool opened = false;
  vorbis_info info{};
  std::string vendor;
  std::vector<std::string> comments;
  int64_t start_offset = 0;
  // Decoded bytes not handed out yet: vorbisfile decodes whole sample frames only, so a read
  // that ends inside a frame (or a seek into one) leaves the frame's rest here for the next.
  std::vector<uint8_t> carry;
  // A seek at or past the decoded length parks the source here: reads give nothing, complete.
  bool at_end = false;
};

struct WavSource : AudioSource {
  int64_t data_start = 0;
};

struct PcmSource : AudioSource {};

}  // namespace zerv::audio

namespace zerv::native {

class NativeAudioDecoder {
 public:
  static constexpr int OGG = 1;
  static constexpr int WAV = 2;
  static constexpr int PCM = 3;

  // The raw info record {id, format, handle, data: {channels, rate, bitrate, bits_per_sample,
  // bytes, length, length_pcm}} or null. With `bytes` the id is only a label.
  static rt::Value load_info(int format, const std::string& id, bool load, const uint8_t* bytes,
                             size_t length, bool from_bytes);
  // {bytes, complete, length} or null. start -1 reads on from the current position. `bytes`
  // holds the `length` decoded bytes followed by zero padding; it is never longer than the
  // asked length plus that length mod 4.
  static rt::Value read_bytes(int format, const rt::Value& info, int32_t start, int32_t length);
  static bool seek_bytes(int format, const rt::Value& info, int32_t to);
  // Closes the source of the info's handle; false when there is none.
  static bool release(const rt::Value& info);
  static size_t source_count();
  // Releases every source (tests, shutdown).
  static void reset();
};

}  // namespace zerv::native
