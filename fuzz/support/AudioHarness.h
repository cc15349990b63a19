#pragma once
// The checks shared by the sound decoders' harnesses. One input is one encoded file; what is
// done with it (portion sizes, seeks) follows from a hash of its bytes, so a saved input
// replays exactly and every shipped sound is a seed as it is.
//
// Checked beyond "no crash": a refusal names its file; a whole load is never longer than the
// decoded length plus its padding; every portion is at most the asked length plus that length
// mod 4, holds its decoded bytes first and zeros after; portions read from the start join up
// to the whole load; a read or seek at or past the end gives nothing and completes; WAV and
// PCM portions after a seek are exactly that part of the whole load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeAudioDecoder.h"
#include "platform/native/NativeCore.h"

namespace fuzzcheck {

using zerv::api::buffers::ArrayBuffer;
using zerv::native::NativeAudioDecoder;

inline void require(bool ok) {
  if (!ok) __builtin_trap();
}

// A small generator seeded from the input, so the script is part of the input.
struct Script {
  uint64_t state;
  explicit Script(const uint8_t* data, size_t size) : state(1469598103934665603ull) {
    for (size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 1099511628211ull;
  }
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  int32_t below(int64_t n) {
    return n <= 0 ? 0 : static_cast<int32_t>(next() % static_cast<uint64_t>(n));
  }
  // Portion sizes that cut frames in every way, and a few ordinary ones.
  int32_t portion() {
    static const int32_t sizes[] = {1, 2, 3, 4, 5, 6, 7, 12, 1001, 4095, 4096, 4097, 4099, 8192};
    uint32_t pick = next() % 16;
    if (pick < 14) return sizes[pick];
    return 1 + below(pick == 14 ? 64 : 70000);
  }
};

struct Portion {
  std::vector<uint8_t> decoded;
  bool complete = false;
};

inline const uint8_t* bytes_of(const rt::Value& buffer, int32_t& length) {
  auto b = buffer.object_as<ArrayBuffer>();
  require(b != nullptr);
  length = b->get_length();
  return b->data();
}

inline Portion read(int format, const rt::Value& info, int32_t start, int32_t asked) {
  rt::Value part = NativeAudioDecoder::read_bytes(format, info, start, asked);
  require(part.is_record());
  auto r = part.as_record();
  int32_t length = 0;
  const uint8_t* bytes = bytes_of(r->get("bytes"), length);
  rt::Value decoded = r->get("length");
  require(decoded.is_number());
  int32_t n = decoded.as_int();
  require(n >= 0 && n <= asked && n <= length);
  require(static_cast<int64_t>(length) <= static_cast<int64_t>(asked) + asked % 4);
  for (int32_t i = n; i < length; ++i) require(bytes[i] == 0);
  Portion p;
  p.decoded.assign(bytes, bytes + n);
  p.complete = r->get("complete").as_bool();
  // A read that brings less than asked has met the end.
  if (n < asked) require(p.complete);
  return p;
}

inline int run_audio(int format, const uint8_t* data, size_t size) {
  const std::string id = "fuzz-input";
  zerv::io::clear_decoder_error();
  rt::Value whole = NativeAudioDecoder::load_info(format, id, true, data, size, true);
  if (whole.is_null()) {
    require(zerv::io::last_decoder_error().find(id) != std::string::npos);
    require(NativeAudioDecoder::source_count() == 0);
    return 0;
  }
  auto d = whole.as_record()->get("data").as_record();
  const int32_t pcm = d->get("length_pcm").as_int();
  require(pcm >= 0);
  require(d->get("channels").as_int() > 0 && d->get("rate").as_int() > 0);
  int32_t whole_length = 0;
  const uint8_t* whole_bytes = bytes_of(d->get("bytes"), whole_length);
  require(static_cast<int64_t>(whole_length) <= static_cast<int64_t>(pcm) + pcm % 4);
  // The decoded part of the whole load: all of it, or a short read padded by pcm mod 4.
  int32_t whole_decoded = whole_length == 0                        ? 0
                          : whole_length == int64_t{pcm} + pcm % 4 ? pcm
                                                                   : whole_length - pcm % 4;
  if (format != NativeAudioDecoder::OGG) require(whole_decoded == pcm);

  rt::Value info = NativeAudioDecoder::load_info(format, id, false, data, size, true);
  require(info.is_record());
  Script script(data, size);

  // From the start, in portions of every size, until the end or a budget.
  std::vector<uint8_t> joined;
  int64_t budget = 1 << 18;
  bool ended = false;
  for (int reads = 0; reads < 120 && budget > 0 && !ended; ++reads) {
    int32_t asked = script.portion();
    budget -= asked;
    Portion p = read(format, info, -1, asked);
    joined.insert(joined.end(), p.decoded.begin(), p.decoded.end());
    ended = p.complete;
  }
  size_t common = std::min(joined.size(), static_cast<size_t>(whole_decoded));
  require(common == 0 || std::memcmp(joined.data(), whole_bytes, common) == 0);
  if (format != NativeAudioDecoder::OGG && ended)
    require(joined.size() == static_cast<size_t>(pcm));

  // Seeks and reads anywhere: inside, on the end, past it, before the start.
  for (int step = 0; step < 12; ++step) {
    int32_t at = 0;
    switch (script.next() % 6) {
      case 0:
        at = script.below(int64_t{pcm} + 1);
        break;
      case 1:
        at = pcm;
        break;
      case 2:
        at = static_cast<int32_t>(
            std::min<int64_t>(int64_t{pcm} + 1 + script.below(1 << 20), INT32_MAX));
        break;
      case 3:
        at = -1 - script.below(1000);
        break;
      case 4:
        at = pcm > 0 ? pcm - 1 - script.below(std::min(pcm, 16)) : 0;
        break;
      default:
        at = script.below(64);
        break;
    }
    int32_t asked = script.portion();
    bool by_seek = script.next() % 2 == 0;
    Portion p;
    if (by_seek) {
      bool moved = NativeAudioDecoder::seek_bytes(format, info, at);
      if (format != NativeAudioDecoder::OGG || at >= pcm) require(moved);
      if (!moved) continue;
      p = read(format, info, -1, asked);
    } else {
      // -1 reads on; any other negative start is a start before the first byte.
      p = read(format, info, at == -1 ? 0 : at, asked);
    }
    if (at >= pcm) {
      require(p.decoded.empty() && p.complete);
      continue;
    }
    if (format == NativeAudioDecoder::OGG) continue;
    int32_t from = std::max(at, 0);
    size_t expect = static_cast<size_t>(std::min(asked, pcm - from));
    require(p.decoded.size() == expect);
    require(expect == 0 || std::memcmp(p.decoded.data(), whole_bytes + from, expect) == 0);
    require(p.complete == (asked >= pcm - from));
  }
  require(NativeAudioDecoder::release(info));
  require(NativeAudioDecoder::release(whole));
  require(NativeAudioDecoder::source_count() == 0);
  return 0;
}

inline void quiet() {
  zerv::native::NativeCore::set_log_level(0);
}

}  // namespace fuzzcheck
