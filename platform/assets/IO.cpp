/*
 * Implements the IO service: most methods forward to the native IO module built in the
 * constructor, while this file runs the load pipeline, reads JSON files for load_json, and keeps
 * string slots. A slot is a map cached in string_slots on first use. string_save and string_load
 * both call string_slots_sync before touching a slot. Each save rewrites the whole slot as
 * serialize_slot text, Base64-encoded. In that text a string that has already appeared is written
 * as a numbered reference to its first occurrence.
 */
#include "platform/assets/IO.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/Zerv.h"
#include "platform/api/ExceptionValue.h"
#include "platform/types/Error.h"
#include "runtime/Base64.h"
#include "runtime/Json.h"
#include "runtime/LoadError.h"

namespace zerv::system::io {

IO::IO(zerv::Zerv* app) : app(app), module(std::make_shared<zerv::core::native::io::IO>(this)) {
  module->init();
}

namespace {

// A file that is not there is no document (the caller decides what that means); one that is
// there and unusable is a LoadError, the parser's words under it.
rt::Value read_json(const std::string& path) {
  // A folder opens as a stream of nothing, which the parser would call a syntax error at line 1.
  if (auto why = rt::why_unreadable(path); why && std::filesystem::is_directory(path))
    throw rt::LoadError(path, *why);
  // Binary mode hands the file's bytes to the parser unchanged.
  std::ifstream in(path, std::ios::binary);
  // Any path the stream cannot open throws types::Error case error naming the path.
  if (!in) throw types::Error(types::Error::error, path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return rt::json_parse(text.str());
  } catch (const rt::JsonError& e) {
    // Parser errors become a LoadError on the path, with the parser's message kept as detail.
    throw rt::LoadError(path, "not valid JSON", {e.what()});
  }
}

// The bytes kept as they are in slot text: ASCII letters, digits, '-', '_' and '.'. Every other
// byte, including each byte of a multi-byte UTF-8 character, becomes %XX.
bool keeps(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

std::string percent_encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (keeps(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then low: a space (0x20) becomes "%20" and a newline (0x0A) becomes
      // "%0A".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Parses slot text: 'b', then alternating key and value tokens, then 'h' as the very last
// character. A token is y<length>:<encoded>, with the length counted in encoded characters. It can
// also be R<index>, naming the index-th y token decoded so far, with keys and values counted
// together. A repeated key keeps its last value.
class SlotReader {
 public:
  explicit SlotReader(const std::string& text) : _t(text) {}
  StringMap read() {
    expect('b');
    StringMap map;
    while (peek() != 'h') {
      std::string key = token();
      map[key] = token();
    }
    // Steps past the 'h' that ended the loop.
    ++_pos;
    if (_pos != _t.size()) fail("text after the end of the map");
    return map;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument(what + " at character " + std::to_string(_pos));
  }
  char peek() const {
    if (_pos >= _t.size()) fail("unexpected end");
    return _t[_pos];
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++_pos;
  }
  size_t number() {
    size_t start = _pos, n = 0;
    while (_pos < _t.size() && _t[_pos] >= '0' && _t[_pos] <= '9') {
      n = n * 10 + static_cast<size_t>(_t[_pos] - '0');
      // Guards size_t against overflow: no valid length or index can exceed the text's size, so a
      // number that grows past it fails at once.
      if (n > _t.size()) fail("a length or index beyond the text");
      ++_pos;
    }
    if (_pos == start) fail("expected digits");
    return n;
  }
  std::string token() {
    char kind = peek();
    ++_pos;
    if (kind == 'R') {
      size_t index = number();
      // Indices start at 0 in order of first appearance; R tokens add nothing to the list.
      if (index >= _seen.size()) fail("reference to an unknown string");
      return _seen[index];
    }
    if (kind != 'y') fail(std::string("unexpected '") + kind + "'");
    size_t length = number();
    expect(':');
    // Written as a subtraction so the check cannot overflow; _pos is at most the text's size here.
    if (length > _t.size() - _pos) fail("string longer than the text");
    std::string encoded = _t.substr(_pos, length);
    _pos += length;
    std::string s;
    for (size_t i = 0; i < encoded.size(); ++i) {
      if (encoded[i] == '%') {
        // Both hex digits must lie inside this token: in "a%4" the escape at index 1 has only one
        // digit after it and fails.
        if (i + 2 >= encoded.size()) fail("bad percent escape");
        int hi = hex_digit(encoded[i + 1]);
        int lo = hex_digit(encoded[i + 2]);
        if (hi < 0 || lo < 0) fail("bad percent escape");
        // For "%4a", hi is 4 and lo is 10, giving byte 74, 'J'.
        s += static_cast<char>(hi * 16 + lo);
        i += 2;
      } else {
        s += encoded[i];
      }
    }
    // Each decoded string is recorded so later R tokens can refer back to it.
    _seen.push_back(s);
    return s;
  }
  const std::string& _t;
  size_t _pos = 0;
  std::vector<std::string> _seen;
};

}  // namespace

// Writes entries in std::map key order. The first occurrence of each distinct string is written in
// full and numbered by order of first appearance; later occurrences are written as R<number>.
// Example: {"a":"x","b":"x"} gives "by1:ay1:xy1:bR1h".
std::string IO::serialize_slot(const StringMap& map) {
  std::string out = "b";
  std::map<std::string, size_t> seen;
  auto token = [&](const std::string& s) {
    auto it = seen.find(s);
    if (it != seen.end()) {
      out += "R" + std::to_string(it->second);
      return;
    }
    // seen.size() is taken before the insertion, so numbers run 0, 1, 2 and match the reader's
    // list.
    seen.emplace(s, seen.size());
    std::string u = percent_encode(s);
    // The length is that of the percent-encoded text, which is also what the reader counts.
    out += "y" + std::to_string(u.size()) + ":" + u;
  };
  for (const auto& [key, value] : map) {
    token(key);
    token(value);
  }
  return out + "h";
}

StringMap IO::parse_slot(const std::string& text) {
  return SlotReader(text).read();
}

void IO::url_open(const std::string& url) {
  module->url_open(url);
}

api::PromisePtr IO::data_load(const std::string& path, const rt::RecordPtr& options) {
  return module->data_load(path, options);
}

bool IO::data_save(const std::string& path, const api::buffers::Uint8Array& data,
                   const rt::RecordPtr& options) {
  return module->data_save(path, data, options);
}

api::PromisePtr IO::default_provider(zerv::Zerv*, const std::string& id) {
  return module->data_load(id, nullptr);
}

api::PromisePtr IO::data_flow(const std::string& id, Processor processor, Provider provider) {
  // The lambdas hold a shared pointer to this service, keeping it alive until the provider runs.
  auto self = std::static_pointer_cast<IO>(shared_from_this());
  // With no provider, the id is read as a path through the native module's data_load.
  if (!provider)
    provider = [self](zerv::Zerv* app, const std::string& i) {
      return self->default_provider(app, i);
    };
  return api::Promise::create([self, id, processor, provider](const api::PromiseCallback& resolve,
                                                              const api::PromiseCallback& reject) {
    zerv::Zerv* app = self->app;
    // The provider is called only when the promise executor runs. A provider rejection goes to
    // reject through error.
    provider(app, id)
        ->then([app, id, processor, resolve, reject](const rt::Value& data) {
          // With a processor, its promise settles this one; without one, the raw data is the
          // result.
          if (processor)
            processor(app, id, data)->then(resolve, reject);
          else
            resolve(data);
        })
        ->error(reject);
  });
}

std::string IO::string_save_path(int32_t slot) {
  return module->string_save_path(slot);
}

StringMap& IO::string_slots_sync(int32_t slot) {
  // The cache is created on first use. A slot already in it is returned without reading its file
  // again.
  if (!string_slots) string_slots.emplace();
  auto it = string_slots->find(slot);
  if (it != string_slots->end()) return it->second;
  StringMap map;
  // A missing file (no text) or an empty one gives an empty map.
  std::optional<std::string> text = module->string_slot_load(slot);
  // An empty file is an empty slot.
  if (text && !text->empty()) {
    try {
      // The file holds Base64 of the slot text. Any std::exception from decoding or parsing is
      // rethrown as types::Error case parse naming the slot's file.
      map = parse_slot(rt::base64_decode(*text));
    } catch (const std::exception& e) {
      throw types::Error(types::Error::parse,
                         module->string_save_path(slot) + ": not a string slot file: " + e.what());
    }
  }
  // The map is stored in the cache and the returned reference points into it, so a caller's edits
  // change the cached slot.
  return (*string_slots)[slot] = std::move(map);
}

bool IO::string_save(const std::optional<std::string>& key, const std::optional<std::string>& value,
                     int32_t slot) {
  StringMap& map = string_slots_sync(slot);
  // Key and value are stored in the module's encoded form, and the encoded key is the map key.
  // string_load encodes its key the same way to find the entry.
  std::string k = module->string_slot_encode(key);
  std::string v = module->string_slot_encode(value);
  map[k] = v;
  // The whole slot is rewritten on every save; the result is whether the native save succeeded.
  std::string text = rt::base64_encode(std::string_view(serialize_slot(map)));
  return module->string_slot_save(slot, text);
}

std::optional<std::string> IO::string_load(const std::optional<std::string>& key, int32_t slot) {
  StringMap& map = string_slots_sync(slot);
  auto it = map.find(module->string_slot_encode(key));
  if (it == map.end()) return std::nullopt;
  // A key absent from the slot gives nullopt; a stored value is decoded back through the module.
  return module->string_slot_decode(it->second);
}

void IO::on_event(const rt::RecordPtr& event) {
  module->on_event(event);
}

void IO::update() {
  module->update();
}

void IO::destroy() {
  module->destroy();
}

api::PromisePtr IO::load_json(const std::string& path) {
  // The file is read inside the promise executor, not when load_json is called. Any std::exception
  // becomes the rejection value through ExceptionValue::current.
  return api::Promise::create(
      [path](const api::PromiseCallback& resolve, const api::PromiseCallback& reject) {
        rt::Value parsed;
        try {
          parsed = read_json(path);
        } catch (const std::exception&) {
          reject(api::ExceptionValue::current());
          return;
        }
        resolve(parsed);
      });
}

}  // namespace zerv::system::io
