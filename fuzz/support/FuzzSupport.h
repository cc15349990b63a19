#pragma once
// Pieces the harnesses share: the fuzz input as text, a document source that serves it under
// every id (so readers that find their documents by name read it), and a byte reader that
// drives a sequence of operations from the input.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "game/model/CSVDocument.h"
#include "game/model/ParcelManager.h"
#include "platform/assets/Assets.h"
#include "runtime/Json.h"

namespace fuzzsupport {

inline std::string text_of(const uint8_t* data, size_t size) {
  return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// The input as a JSON document; none when it does not parse.
inline std::optional<rt::Value> json_of(const uint8_t* data, size_t size) {
  try {
    return rt::json_parse(text_of(data, size));
  } catch (const rt::JsonError&) {
    return std::nullopt;
  }
}

// A cache that serves one loaded text (and no JSON) under any id, as the game's pack would
// leave a document, so readers that find their documents by name read the input.
class TextCache : public vesk::Resources {
 public:
  explicit TextCache(std::string text) {
    auto asset = std::make_shared<zerv::system::assets::AssetText>(
        std::make_shared<zerv::system::assets::Assets>(nullptr), "fuzz", std::move(text));
    _text = vesk::resource::Resource::create<vesk::resource::TextResource>(
        rt::Record::make({{"id", "fuzz"}, {"system", rt::Value()}, {"asset", rt::Value(asset)}}));
    _text->set_state(vesk::ResourceState::loaded);
  }
  vesk::resource::ResourcePtr text(const std::string&) const override { return _text; }
  vesk::resource::ResourcePtr json(const std::string&) const override { return nullptr; }

 private:
  vesk::resource::ResourcePtr _text;
};

// Publishes a TextCache for one input as the engine's cache, keeps document warnings off
// stderr, and takes the cache away again, so every run starts from the same state.
class ServedText {
 public:
  explicit ServedText(std::string text) {
    importers::CSVDocument::setWarningSink([](const std::string&) {});
    vesk::Vesk::resources = std::make_shared<TextCache>(std::move(text));
  }
  ~ServedText() { vesk::Vesk::resources = nullptr; }
};

// Takes typed values off the front of the input; past its end everything reads as 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  bool empty() const { return _pos >= _size; }
  uint8_t byte() { return _pos < _size ? _data[_pos++] : 0; }
  template <typename T>
  T take() {
    T value{};
    uint8_t raw[sizeof(T)] = {};
    for (auto& b : raw) b = byte();
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  // An int that is often small or at the edges of the range, where the faults live.
  int32_t index() {
    switch (byte() % 4) {
      case 0: return static_cast<int8_t>(byte());
      case 1: return take<int32_t>();
      case 2: return INT32_MIN + byte();
      default: return INT32_MAX - byte();
    }
  }
  // Up to `max` bytes as text.
  std::string text(size_t max) {
    size_t n = std::min<size_t>(byte() % (max + 1), _size - std::min(_pos, _size));
    std::string out(reinterpret_cast<const char*>(_data + _pos), n);
    _pos += n;
    return out;
  }
  std::string rest() {
    std::string out = _pos < _size ? std::string(reinterpret_cast<const char*>(_data + _pos),
                                                 _size - _pos)
                                   : std::string();
    _pos = _size;
    return out;
  }

 private:
  const uint8_t* _data;
  size_t _size;
  size_t _pos = 0;
};

}  // namespace fuzzsupport
