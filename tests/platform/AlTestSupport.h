#pragma once
// Recording stand-ins for the OpenAL natives, and decoded sound data made in memory.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/native/NativeEntryPoints.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace al_test {

// A value as the recorder prints it: ints as digits, numbers to 4 places, null as "null",
// typed arrays and generic arrays as [a,b], a byte buffer as "bytes:<length>".
inline std::string show(const rt::Value& v) {
  using zerv::api::buffers::ArrayBufferView;
  if (v.is_null()) return "null";
  if (v.is_bool()) return v.as_bool() ? "true" : "false";
  if (v.is_int()) return std::to_string(v.as_int());
  if (v.is_double()) {
    char out[32];
    std::snprintf(out, sizeof out, "%.4f", v.as_number());
    std::string s = out;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
  }
  if (v.is_string()) return "'" + v.as_string() + "'";
  if (v.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < v.as_array()->size(); ++i)
      s += (i ? "," : "") + show((*v.as_array())[i]);
    return s + "]";
  }
  if (auto view = v.object_as<ArrayBufferView>()) {
    std::string s = "[";
    for (int32_t i = 0; i < view->length; ++i) {
      int32_t pos = view->byteOffset + i * 4;
      int32_t item;
      std::memcpy(&item, view->buffer->data() + pos, 4);
      if (view->type == zerv::api::buffers::TypedArrayType::Float32) {
        float f;
        std::memcpy(&f, &item, 4);
        s += (i ? "," : "") + show(rt::Value(static_cast<double>(f)));
      } else {
        s += (i ? "," : "") + std::to_string(item);
      }
    }
    return s + "]";
  }
  if (auto bytes = v.object_as<zerv::api::buffers::ArrayBuffer>())
    return "bytes:" + std::to_string(bytes->get_length());
  return "object";
}

// Replaces every "alzt_" native with one that records "Name(arg,arg)" (the name without
// "alzt_") and answers from `answers` (null when there is no answer for the name).
class AlRecorder {
 public:
  std::vector<std::string> calls;
  std::vector<rt::Args> args;
  std::map<std::string, std::function<rt::Value(const rt::Args&)>> answers;

  AlRecorder() {
    for (const auto& full : zerv::native::NativeEntryPoints::names()) {
      if (full.rfind("alzt_", 0) != 0) continue;
      std::string name = full.substr(5, full.rfind("__") - 5);
      bool packed = full.ends_with("__MULT");
      zerv::native::NativeEntryPoints::add_named(full, [this, name, packed](const rt::Args& a) {
        rt::Args given = packed && !a.empty() && a[0].is_array() ? *a[0].as_array() : a;
        std::string line = name + "(";
        for (size_t i = 0; i < given.size(); ++i) line += (i ? "," : "") + show(given[i]);
        calls.push_back(line + ")");
        args.push_back(given);
        auto it = answers.find(name);
        return it == answers.end() ? rt::Value() : it->second(given);
      });
    }
  }

  // Answers `value` whenever `name` is called.
  void answer(const std::string& name, rt::Value value) {
    answers[name] = [value](const rt::Args&) { return value; };
  }
  // The calls since the last `take`, and forgets them.
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    args.clear();
    return out;
  }
};

// 16-bit PCM of a sine tone (all channels alike), amplitude 0.5.
inline zerv::api::buffers::Uint8Array tone_pcm(int frames, int channels, int rate,
                                               double hz = 440) {
  zerv::api::buffers::Uint8Array out(static_cast<double>(frames * channels * 2));
  for (int f = 0; f < frames; ++f) {
    int16_t s = static_cast<int16_t>(std::lround(16383 * std::sin(2 * M_PI * hz * f / rate)));
    for (int c = 0; c < channels; ++c) {
      int at = (f * channels + c) * 2;
      out[at] = static_cast<uint8_t>(s & 0xFF);
      out[at + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
    }
  }
  return out;
}

// An audio info as the asset module describes decoded data: `samples` null for a stream.
inline rt::Value audio_info(const rt::Value& samples, int length_pcm, int channels, int rate,
                            int bits = 16) {
  auto data = rt::Record::make({{"samples", samples},
                                {"length", length_pcm},
                                {"length_pcm", length_pcm},
                                {"channels", channels},
                                {"rate", rate},
                                {"bitrate", rate * channels * bits / 8},
                                {"bits_per_sample", bits}});
  return rt::Value(
      rt::Record::make({{"id", "memory"}, {"format", 3}, {"handle", 0}, {"data", data}}));
}

}  // namespace al_test
